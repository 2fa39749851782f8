/*
 * Builds the list of keys that the program takes from a language file and finds entries in it by
 * name. allKeys() gathers them, section by section, from the static tables here and from the
 * message, interface, program and listing texts kept elsewhere. LanguageKeys() runs it on the
 * first call and keeps the result; FindLanguageKey() builds a hash over that same list, also once.
 * The hash holds pointers into the list, so the list must not change afterwards.
 * CheckLanguageFile() uses both: it walks the list to find missing keys and asks the hash about
 * unknown ones.
 */
#include "settings/language_keys.h"

#include <QHash>

#include "settings/listing_texts.h"
#include "settings/message_texts.h"
#include "settings/program_texts.h"

namespace {

// One table row, in plain C strings, so that no QString is made until append() turns the row into
// a LanguageKey. `slovak` and `sets` are read as UTF-8, `key` as Latin-1. The Slovak text is also
// the measure for CheckLanguageFile(): when a "%d" or "%s" is added to it or taken out, language
// files need the same change to stay out of `placeholders`.
struct StaticKey {
  const char* key;
  const char* slovak;
  const char* sets;
};

// [Main] after the message texts and the interface words: the main window, the name
// prompt, the folder chooser, the edit, search and wait windows, the playlist window.
const StaticKey kMainWindowKeys[] = {
    {"m1", "&Súbory", "menu MSubory"},
    {"m2", "&Datábaza", "menu MDatabaza"},
    {"m3", "&Triedenie", "menu MTriedenie"},
    {"m4", "&Prehrávanie", "menu MPrehravanie"},
    {"m5", "&Nastavenia", "menu MNastavenia"},
    {"m6", "Nápo&veda", "menu MInformacie"},
    {"m1_1", "&Načítaj skladby", "miNacSkl"},
    {"m1_2", "&Prehľadaj adresár", "miPrehlAdr"},
    {"m1_3", "&Vegeneruj výpis skladieb", "miVypisSkl"},
    {"m1_4", "&Aktualizuj vložené CD", "miAktCD"},
    {"m1_5", "Nová &databáza", "miNovaDB"},
    {"m1_6", "Prekonver&tuj DB z v1.x", "miPrekonvertujDB"},
    {"m1_7", "&Koniec", "miKoniec"},
    {"m1_8", "Načítaj data&bázu z v2.x", "miNacitajDBv2"},
    {"m2_1", "&Editovanie...", "miEditSkl"},
    {"m2_2", "&Vyhľadávanie ( filter ) ...", "miVyhlSkl"},
    {"m2_3", "V&yprázdni databázu", "miVyprDb"},
    {"m3_1", "&Stopa", "miTriedSto"},
    {"m3_2", "&Interpret", "miTriedInt"},
    {"m3_3", "S&kladba", "miTriedSkl"},
    {"m3_4", "Al&bum", "miTriedAlb"},
    {"m3_5", "Č&as", "miTriedCas"},
    {"m3_6", "&Netriediť", "miTriedNet"},
    {"m4_1", "&Zobraz prehrávač playlistu", "miPlaylist"},
    {"m4_2", "&Odovzdaj playlist do Winamp-u", "miOdoPlDoWamp"},
    {"m4_3", "&Vymaž playlist", "miVymazPl"},
    {"m4_4", "P&rvá", "miPrva"},
    {"m4_5", "Pre&dchádzajúca", "miPredch"},
    {"m4_6", "&Hraj", "miHraj"},
    {"m4_7", "P&auza", "miPauza"},
    {"m4_8", "Za&stav", "miZastav"},
    {"m4_9", "&Nasledujúca", "miNasl"},
    {"m4_10", "&Posledná", "miPosl"},
    {"m5_1", "&Predvoľby...", "miPredvolby"},
    {"m5_2", "Čas &ubehnutý", "miCasUbehnuty"},
    {"m5_3", "Čas &zostávajúci", "miCasZostvajuci"},
    {"m5_4", "&Neopakuj playlist", "miNeopPlist"},
    {"m5_5", "&Opakuj jednu skladbu", "miOpakSkl"},
    {"m5_6", "Opakuj p&laylist", "miOpakPlist"},
    {"m5_7", "&V playliste zobraz čísla", "miCislaPlist"},
    {"m5_8", "&Iba existujúce disky", "miIbaExiDisky"},
    {"m5_9", "Prehrávaj &Winamp-om", "miHrajWamp"},
    {"m6_1", "&Obsah", "miNapoveda"},
    {"m6_2", "O &programe...", "miAbout"},
    {"sNoSort", "Skladby netriediť", "hint of bbNetriedBtn"},
    {"h1", "Aktuálna pozícia v skladbe", "hint of LabAktPoz"},
    {"h2", "Dĺžka skladby", "hint of LabTotal"},
    {"h3", "Interpret a názov skladby", "hint of LabTitul"},
    {"h6", "Názov disku a cesta k MP3 súboru", "hint of LabDiskPath"},
    {"h7", "Strom => filter skladieb v databázach", "hint of Tree (status bar)"},
    {"h8", "Kliknutie na hlavičku stĺpca => triedenie vzostupné/zostupné", "hint of DBGridEh (status bar)"},
    {"h9", "Hlasitosť", "hint of bbVolumeBtn"},
    {"tm4", "Nový interpret", "tmiNovyInt"},
    {"tm5", "Nový album", "tmiNovyAlb"},
    {"tm6", "Formátuj text", "tmiFormText"},
    {"tm7", "Premenuj", "tmiPremenuj"},
    {"tm8", "Vymaž označené", "tmiVymaz"},
    {"tm9", "Obnov vetvu stromu", "tmiObnovVetvu"},
    {"tm10", "Hraj skladby", "tmiHrajSkl"},
    {"tm11", "Pridaj do playlistu", "tmiPridDoPl"},
    {"tm12", "Formát textu", "fmiFormTextu1"},
    {"tm13", "Formát Textu", "fmiFormTextu2"},
    {"tm14", "formát textu", "fmiFormTextu3"},
    {"tm15", "FORMÁT TEXTU", "fmiFormTextu4"},
    {"gm1", "Hraj skladbu", "gmiHrajSkl"},
    {"gm2", "Vymaž označené skladby", "gmiVymaz"},
    {"gm3", "Označ všetko", "gmiVsetko"},
    {"d1", "Označ databázu z v1.x", "title of the open dialog openDB"},
    {"d2", "MP3 databáza", "filter of openDB and of the v2.x open dialog"},
    {"d1_v2", "Označ databázu z v2.x", "title of the open dialog of miNacitajDBv2"},
    {"s13_v2", "Načítavanie DB z v2.x", "status text while a v2.x database is read"},
    {"s14_v2", "Pre načítanie DB z v2.x je potrebné vytvoriť novú DB",
     "message when no new database is made for a v2.x one"},
    {"d3", "Označ MP3 alebo M3U súbory", "title of the open dialog openMP3"},
    {"d4", "skladby", "filters of openMP3 and FilterCb (*.mp3)"},
    {"d5", "playlisty", "filters of openMP3, FilterCb and the playlist dialogs (*.m3u)"},
    {"d6", "skladby a playlisty", "filter of openMP3 (*.mp3, *.m3u)"},
    {"d7", "Prehľadávaný adresár", "caption of the folder chooser"},
    {"d8", "Vyhľadaj :", "LabVyhl of the folder chooser"},
    {"d9", "zamkni názov skladby", "hint of sbSkl"},
    {"d10", "zamkni názov interpreta", "hint of sbInt"},
    {"d11", "zamkni názov albumu", "hint of sbAlb"},
    {"d35", "zamkni číslo stopy", "hint of sbTrk"},
    {"d30", "Ľubovoľný počet znakov", "LabFormHv (after \"* - \")"},
    {"d31", "Formát cesty k súboru :", "LabFormCesty"},
    {"d32", "Aplikuj", "ApplyBtn"},
    {"d33", "Aplikuj na označené", "ApplySelBtn"},
    {"d34", "Aplikuj na všetky", "ApplyAllBtn"},
    {"d12", "Dĺžka [s] :", "LabDlz1 of the edit window"},
    {"d13", "Dĺžka [hh:mm:ss] :", "LabDlz2 of the edit window"},
    {"tm16", "<neformátovať>", "first item of the case lists cmbSkl, cmbInt, cmbAlb"},
    {"d14", "Aktívne", "cbAktiv of the search window"},
    {"d15", "% zodpovedá ľubovoľnému počtu znakov, čiže funguje ako * pri súboroch",
     "LabHint of the search window"},
    {"d16", "Prosím čakaj", "caption of the wait window"},
    {"d17", "Načítavam údaje z MP3 súborov", "LabSprava of the wait window"},
    {"d29", "Celková dĺžka playlistu", "hint of LabCelkCas (playlist window)"},
    {"d28", "opakovať", "cbOpakovanie (playlist window)"},
    {"d19", "zobraz / skry hlavné okno|", "hint of HideMainBtn"},
    {"d20", "zobraz / skry playlist|", "hint of HideListBtn"},
    {"d21", "zatvor prehrávač|", "hint of ZatvorBtn (playlist window)"},
    {"d24", "odstráň neexistujúce súbory (použi napr. pri výmene MP3 CD)", "hint of FileExistsBtn"},
    {"d25", "Invertuj označenie", "hint of InvertBtn"},
    {"d26", "Načítaj playlist", "hint of LoadBtn, title of OpenPlistDlg"},
    {"d27", "Ulož playlist", "hint of SaveBtn, title of SavePlistDlg"},
    {"m2_4", "&Aktualizuj disk", "miAktDisk"},
    {"m2_5", "Skladby uložené viac&krát", "miDuplSkl"},
    {"m2_6", "&Rovnaké súbory (veľkosť a dĺžka)", "miDuplSub"},
    {"tm17", "Aktualizuj disk", "tmiAktDisk"},
};

// The rows follow no numeric order ("sw6" comes second). Lookups go by name and do not depend on
// it, but CheckLanguageFile() lists missing keys in the order of the rows. The keys "s1" to "s6"
// of this section are added by allKeys() instead, since their texts come from ListingTexts.
const StaticKey kListSettingsKeys[] = {
    {"sw1", "Nastavenia výpisu skladieb", "caption of the listing window"},
    {"sw6", "Vygeneruj", "SaveBtn"},
    {"sw3", "Usporiadanie skladieb :", "group box gbUsporiadanie"},
    {"sw2", "Vlastné usporiadanie", "item 7 of RadioGr"},
    {"sw4", "Predvolené usporiadanie skladieb :", "caption of RadioGr"},
    {"sw5", "Nastavenia :", "group box gbNastavenia"},
    {"c1", "číslo skladby / stopy", "cbCisloSkl"},
    {"c2", "zoraď podľa názvu skladby", "cbSklPodlaAbc"},
    {"c3", "kapacita súboru", "cbVelkSub"},
    {"c4", "dĺžka skladby", "cbDlzkaSkl"},
    {"c5", "kapacita sekcie (albumu)", "cbKapSekc"},
    {"c6", "dĺžka sekcie (albumu)", "cbCasSekc"},
    {"c7", "celkový počet skladieb", "cbPocSkl"},
    {"c8", "celková kapacita", "cbCelkKap"},
    {"c9", "celkový čas", "cbCelkCas"},
    {"c10", "zalamovať dlhé texty (len HTML)", "cbWrap"},
    {"c11", "zobraz vygenerovaný výpis skladieb", "cbPrezri"},
    {"c12", "zoraď podľa čísla stopy", "cbSklPodlaTrk"},
    {"sw7", "Ulož do súboru", "title of the save dialog SaveDlg"},
    {"sw8", "TXT súbor", "filter of SaveDlg (*.txt)"},
    {"sw9", "HTML súbor", "filter of SaveDlg (*.html)"},
};

// These "s1" to "s25" are neither the messages of the same names in [Main] nor the working texts
// in [ListSettingsWindow]; only section and key together identify an entry. Adjacent string
// literals are joined, so "s8" is one text although it is spread over several lines.
const StaticKey kSettingsWindowKeys[] = {
    {"s1", "Prehrávač", "tab PlayerTab"},
    {"s2", "Interný prehrávač", "cbInterny"},
    {"s3", "Priorita interného prehrávača :", "group box gbInterny"},
    {"s4", "najnižšia", "LabMin"},
    {"s5", "normálna", "LabAktPr"},
    {"s6", "najvyššia", "LabMax"},
    {"s7", "Cesta k Winamp-u :", "LabCesta"},
    {"s8",
     "Pre správne fungovanie prehrávania z playlistu ( sledovanie ukončenia skladby ) je potrebné, aby bolo "
     "vo "
     "Winamp-e vypnuté opakovanie a náhodný výber skladby.",
     "LabComment"},
    {"s9", "Vyhľadaj Winamp", "title of OpenWaDlg"},
    {"s10", "vyhľadaj Winamp \"ručne\"|", "hint of OpenWampBtn"},
    {"s11", "zisti cestu z registra|", "hint of RegBtn"},
    {"s12", "Voľby", "tab OptionTab"},
    {"s13", "Automaticky nastavovať šírku stĺpcov", "cbGridColumns"},
    {"s14", "Ploché tlačítka v paneli", "cbFlatBtns"},
    {"s15", "Neaktívne tlačítka šedou farbou", "cbGrayedBtns"},
    {"s16", "Po vložení nových skladieb zobraziť playlist ak je skrytý", "cbPlaylist"},
    {"s17", "Pri štarte zobraziť naposledy otvorené okná", "cbWindows"},
    {"s18", "Okná zatvorené v stave \"mini\" otvárať v normálnej veľkosti", "cbMiniWindows"},
    {"s19", "Jazyk", "tab LangTab"},
    {"s20", "Zmeň jazyk :", "LabVyber"},
    {"s21", "Aktivuj", "AktivujBtn"},
    {"s22", "Winamp nenájdený, nastaví sa interný prehrávač.", "message when no Winamp is found"},
    {"s23", "Zobraz indikačný stĺpec", "cbGridIndicator"},
    {"s24", "Do playlistu vkladať iba existujúce skladby", "cbOnlyExists"},
    {"s25", "Primárna CD-ROM mechanika ( písmeno disku )", "LabCdDrive"},
};

// Taking the table as an array reference lets the compiler deduce N, so a new row needs no count
// to be kept in step; a plain pointer would lose the length. Rows go behind what `keys` already
// holds, so the order of the calls in allKeys() is the order of the list.
template <size_t N>
void append(QList<LanguageKey>& keys, const QString& section, const StaticKey (&table)[N]) {
  for (const StaticKey& k : table)
    keys.append({section, QLatin1String(k.key), QString::fromUtf8(k.slovak), QString::fromUtf8(k.sets)});
}

// The order here is the order in which missing keys are reported, and it also settles duplicates:
// if two entries of a section had the same name, both would stay in the list, while
// FindLanguageKey() would return the earlier one. A new key therefore needs a name not yet used in
// its section, whatever its letter case.
QList<LanguageKey> allKeys() {
  QList<LanguageKey> keys;
  keys.append({kMainSection, QStringLiteral("language"), QStringLiteral("Slovensky"),
               QStringLiteral("the language's name in the preferences")});
  keys.append({kMainSection, QStringLiteral("help"), QStringLiteral("slovak.html"),
               QStringLiteral("the help file in the folder lang")});
  keys.append({kMainSection, QStringLiteral("locale"), QStringLiteral("sk"),
               QStringLiteral("the language of Qt's own texts (dialog buttons), as a locale name")});
  // A default-made object supplies the program's own Slovak texts, so messages and interface words
  // need no second copy here.
  const MessageTexts slovak;
  // Numbered from 1, not 0: the key is built from the same n that MessageText() takes, so n = 5
  // gives "s5" with message 5. The bound is kMessageTextCount, so raising that count extends the
  // list without a change here.
  for (int n = 1; n <= kMessageTextCount; ++n)
    keys.append({kMainSection, QStringLiteral("s%1").arg(n), slovak.MessageText(n),
                 QStringLiteral("message s%1").arg(n)});
  // word.member is a pointer to a member, so `.*` picks from the InterfaceWords() object the field
  // that belongs to word.key.
  for (const InterfaceWordKey& word : InterfaceWordKeys())
    keys.append({kMainSection, QLatin1String(word.key), slovak.InterfaceWords().*word.member,
                 QStringLiteral("interface word")});
  for (const ProgramTextKey& own : ProgramTextKeys())
    keys.append({kMainSection, QLatin1String(own.key), QString::fromUtf8(own.slovak),
                 QStringLiteral("message: ") + QLatin1String(own.shownBy)});
  append(keys, kMainSection, kMainWindowKeys);

  append(keys, kListSettingsSection, kListSettingsKeys);
  const ListingTexts listing;
  // The position in the array is the key number less one: waitText is "s1" and totalLength,
  // working[5], is "s6". Moving an entry would tie its text to another key, and a further entry
  // needs a higher bound in the loop below.
  const QString working[] = {listing.waitText,   listing.groupLength, listing.groupSize,
                             listing.totalCount, listing.totalSize,   listing.totalLength};
  for (int n = 1; n <= 6; ++n)
    keys.append({kListSettingsSection, QStringLiteral("s%1").arg(n), working[n - 1],
                 QStringLiteral("working text %1 of the listing").arg(n)});

  append(keys, kSettingsWindowSection, kSettingsWindowKeys);
  return keys;
}

}  // namespace

const QList<LanguageKey>& LanguageKeys() {
  // Built on the first call, once even when several threads arrive together, and kept until the
  // program ends. Callers get a reference, so they share one list.
  static const QList<LanguageKey> keys = allKeys();
  return keys;
}

const LanguageKey* FindLanguageKey(const QString& section, const QString& key) {
  // Looked up once per key of a language file, which may hold any number of keys.
  static const QHash<QString, const LanguageKey*> byName = [] {
    // Filled inside the initializer, so this runs once. Calling LanguageKeys() here completes that
    // list first, which means it is also destroyed after the hash that points into it.
    QHash<QString, const LanguageKey*> names;
    for (const LanguageKey& known : LanguageKeys()) {
      // The newline keeps section and key apart: a line of an INI file cannot contain one, while
      // "/" could occur in either. "Main" and "M1_1" become "main\nm1_1".
      const QString name = known.section.toCaseFolded() + QLatin1Char('\n') + known.key.toCaseFolded();
      // &known is the address of the element in the static list, not of a copy, because the loop
      // variable is a reference.
      if (!names.contains(name)) names.insert(name, &known);
    }
    return names;
  }();
  // Must fold and join the names just as the hash was filled, or nothing would match. value()
  // returns null for an unknown name and adds nothing to the hash.
  return byName.value(section.toCaseFolded() + QLatin1Char('\n') + key.toCaseFolded(), nullptr);
}
