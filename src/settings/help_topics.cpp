/*
 * Holds the fixed table that links control names to help topics; it is built on the first call and
 * then shared by reference.
 */
#include "settings/help_topics.h"

// A name alone is not a unique key: bbPrevBtn stands for topic 30, and for 29 with Ctrl, so a
// search has to compare withCtrl as well. Topics repeat too, as TreePM and tmiFormTextMenu both
// lead to 47.
const QList<HelpTopic>& HelpTopics() {
  static const QList<HelpTopic> topics{
      // Windows.
      {"MainForm", 1},
      {"NewDbForm", 1},
      {"WaitForm", 1},
      {"AdresarForm", 1},
      {"SearchForm", 66},
      {"EditForm", 67},
      {"PlaylistForm", 68},
      {"SaveForm", 77},
      {"SettingsForm", 78},
      // Menus.
      {"MSubory", 9},
      {"MDatabaza", 17},
      {"MTriedenie", 22},
      {"MPrehravanie", 25},
      {"MNastavenia", 36},
      {"MInformacie", 8},
      {"TreePM", 47},
      {"tmiFormTextMenu", 47},
      {"GridPM", 58},
      // Toolbar buttons.
      {"bbOpenMp3Btn", 10},
      {"bbPrehlAdrBtn", 11},
      {"bbVypisBtn", 12},
      {"bbNewBbBtn", 14},
      {"bbVyprDbBtn", 21},
      {"bbVymazOznBtn", 20},
      {"bbEditBtn", 18},
      {"bbSearchBtn", 19},
      {"bbNetriedBtn", 24},
      {"bbKontrCdBtn", 13},
      {"bbOnlyExistDisks", 41},
      {"bbWinampBtn", 42},
      {"bbPlaylistBtn", 26},
      {"bbVolumeBtn", 44},
      {"bbPrevBtn", 30},
      {"bbPrevBtn", 29, true},
      {"bbPlayBtn", 31},
      {"bbPauseBtn", 32},
      {"bbStopBtn", 33},
      {"bbNextBtn", 34},
      {"bbNextBtn", 35, true},
      {"bbExitBtn", 16},
  };
  return topics;
}
