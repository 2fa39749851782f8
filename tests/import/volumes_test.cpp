/*
 * Checks how mounted file systems and the user's drive mappings become drive letters, and how
 * paths are translated between the catalogue's "E:\a.mp3" form and the native one. FakeMachine
 * writes a mount table, device links and sysfs entries below a temporary root, and its sources()
 * points Volumes::load there, so the mounts come from the test and not from the computer it runs
 * on. DriveMappings supplies the settings side. Other tests need no machine: they build Volumes
 * from mappings or from a hand-made list of drives, or call serialFromUuid directly.
 */
#include "import/volumes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "import/volume_ids.h"
#include "settings/settings.h"
#include "support/drive_mappings.h"

namespace {

// A drive that is not ready gets serial -1, the value that stands for "no serial" throughout these
// tests.
Drive makeDrive(QChar letter, const QString& root, bool ready = true) {
  Drive d;
  d.letter = letter;
  d.root = root;
  d.ready = ready;
  d.serial = ready ? 1 : -1;
  return d;
}

// A machine's root laid out in a temporary folder: the mount table, /dev with its
// disk/by-* links (relative, as udev makes them), sysfs block devices, and whatever the
// mount points are. Devices are plain files; they are known by their paths.
class FakeMachine {
 public:
  // write() opens files but makes no folders, so the fixed ones must exist before device() and
  // mountInfo() are called.
  FakeMachine() {
    for (const char* folder : {"proc/self", "dev/disk/by-label", "dev/disk/by-uuid", "sys/class/block"})
      QDir().mkpath(path(QString::fromLatin1(folder)));
  }
  QString path(const QString& relative) const { return m_dir.filePath(relative); }
  // Answers the device's path on the machine ("/dev/sda1").
  QByteArray device(const QString& name, const QString& uuid, const QString& label = {}) {
    write(QStringLiteral("dev/") + name, "");
    // Counted from dev/disk/by-*, two levels up is the fake dev folder. An absolute "/dev/..."
    // target would leave the temporary root and point at the real machine.
    const QString target = QStringLiteral("../../") + name;
    if (!uuid.isEmpty()) QFile::link(target, path(QStringLiteral("dev/disk/by-uuid/") + uuid));
    if (!label.isEmpty()) QFile::link(target, path(QStringLiteral("dev/disk/by-label/") + label));
    // The path as the mount table spells it, without the temporary root in front.
    return "/dev/" + name.toUtf8();
  }
  void blockDevice(const QString& name, const QByteArray& number, bool removable) {
    QDir().mkpath(path(QStringLiteral("sys/class/block/") + name));
    // The number is the "major:minor" pair that also stands third in a mountinfo line; "8:33" ties
    // the stick's mount to this entry.
    write(QStringLiteral("sys/class/block/%1/dev").arg(name), number + "\n");
    write(QStringLiteral("sys/class/block/%1/removable").arg(name), removable ? "1\n" : "0\n");
  }
  void mountInfo(const QByteArray& text) { write(QStringLiteral("proc/self/mountinfo"), text); }
  // A file or folder on the machine, such as a mount point.
  void file(const QString& relative) {
    // Mount points can lie at any depth, so the parent folders are made first.
    QDir().mkpath(QFileInfo(path(relative)).path());
    write(relative, "");
  }
  VolumeSources sources() const { return VolumeSources::machineAt(m_dir.path()); }

 private:
  void write(const QString& relative, const QByteArray& bytes) {
    QFile f(path(relative));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  }
  QTemporaryDir m_dir;
};

}  // namespace

// The root is C. The other mounts take the free letters from D on in the order of their paths, not
// of the table: /mnt/win stands before the CD there but comes out last, as I. E is taken by a
// mapping and is skipped. Optical drives without a disk follow after the mounts.
TEST(Volumes, MountsAndMappingsBecomeLettersInTheirOrder) {
  FakeMachine machine;
  const QByteArray efi = machine.device(QStringLiteral("sda1"), QStringLiteral("1A2B-3C4D"));
  const QByteArray win = machine.device(QStringLiteral("sda2"), QStringLiteral("0123456789ABCDEF"));
  // udev writes a blank in a link name as \x20 and the mount table writes it as \040; both must
  // come back as "CD 07".
  const QByteArray cd = machine.device(QStringLiteral("sr0"), QStringLiteral("2019-08-15-12-34-56-00"),
                                       QStringLiteral("CD\\x2007"));
  const QByteArray stick =
      machine.device(QStringLiteral("sdc1"), QStringLiteral("AAAA-0001"), QStringLiteral("STICK"));
  machine.file(QStringLiteral("etc/hosts"));  // a container's bound file, not a disk
  machine.blockDevice(QStringLiteral("sdc1"), "8:33", true);
  // Not flagged removable, yet expected as CdRom: the drive type does not hang on this flag alone.
  machine.blockDevice(QStringLiteral("sr0"), "11:0", false);
  // sr1 has no line in the mount table, which makes it the empty drive J at the end.
  machine.blockDevice(QStringLiteral("sr1"), "11:1", false);
  // Besides the real disks the table holds lines that must get no letter: proc, tmpfs, a
  // container's overlay, a bound file and a malformed line. /mnt/share is mounted twice, and the
  // later mount, which covers the earlier, must win.
  machine.mountInfo(
      "21 27 0:20 / /proc rw - proc proc rw\n"
      "25 23 0:23 / /dev/shm rw - tmpfs tmpfs rw\n"
      "27 1 0:40 / / rw,relatime shared:1 - overlay overlay rw,lowerdir=/x\n"
      "30 27 8:1 / /boot/efi rw shared:2 - vfat " +
      efi +
      " rw\n"
      "31 27 8:2 / /mnt/win rw - ntfs3 " +
      win +
      " rw\n"
      "32 27 11:0 / /media/CD\\04007 ro - iso9660 " +
      cd +
      " ro\n"
      "33 27 8:33 / /media/stick rw - vfat " +
      stick +
      " rw\n"
      "34 27 0:50 / /mnt/share rw - nfs4 server:/export rw\n"
      "35 27 0:51 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw\n"
      "36 27 254:0 /etc/hosts /etc/hosts rw - ext4 /dev/vda rw\n"
      "37 27 0:52 / /mnt/share rw - nfs4 other:/export rw\n"
      "garbage line\n");
  DriveMappings mappings;
  mappings.addDisk(QLatin1Char('E'), QStringLiteral("MAPPED"), QStringLiteral("00000042"),
                   QStringLiteral("cdrom"));

  const Volumes volumes = Volumes::load(Settings(mappings.settingsFile()), machine.sources());
  struct Expected {
    char letter;
    QString root;
    DriveType type;
    QString label;
    qint32 serial;
  };
  // The letters run on from C. An eight-digit UUID is the serial itself, and a sixteen-digit one
  // gives its low eight digits. The casts are needed because values above 0x7FFFFFFF do not fit a
  // qint32 without narrowing, which brace initialisation rejects.
  const Expected expected[] = {
      {'D', QStringLiteral("/boot/efi"), DriveType::Fixed, {}, 0x1A2B3C4D},
      {'E', mappings.folder(QLatin1Char('E')), DriveType::CdRom, QStringLiteral("MAPPED"), 0x42},
      {'F', QStringLiteral("/media/CD 07"), DriveType::CdRom, QStringLiteral("CD 07"),
       serialFromUuid(QStringLiteral("2019-08-15-12-34-56-00"))},
      {'G', QStringLiteral("/media/stick"), DriveType::Removable, QStringLiteral("STICK"),
       static_cast<qint32>(0xAAAA0001)},
      {'H', QStringLiteral("/mnt/share"), DriveType::Remote, {}, stableSerial("other:/export")},
      {'I', QStringLiteral("/mnt/win"), DriveType::Fixed, {}, static_cast<qint32>(0x89ABCDEF)},
  };
  // C, the six drives above and the empty J; asserted first because the indexes below rely on it.
  ASSERT_EQ(volumes.drives().size(), 8);
  const Drive& c = volumes.drives().at(0);
  EXPECT_EQ(c.letter, QLatin1Char('C'));
  EXPECT_EQ(c.root, QStringLiteral("/"));
  EXPECT_TRUE(c.ready);
  EXPECT_NE(c.serial, -1) << "the root without a UUID gets its file-system id";
  for (int i = 0; i < 6; ++i) {
    // Index 0 is C, so the expected rows start one further on.
    const Drive& d = volumes.drives().at(i + 1);
    const Expected& e = expected[i];
    EXPECT_EQ(d.letter, QLatin1Char(e.letter)) << i;
    EXPECT_EQ(d.root, e.root) << e.letter;
    EXPECT_EQ(d.type, e.type) << e.letter;
    EXPECT_EQ(d.label, e.label) << e.letter;
    EXPECT_EQ(d.serial, e.serial) << e.letter;
    EXPECT_TRUE(d.ready) << e.letter;
  }
  const Drive& empty = volumes.drives().at(7);
  EXPECT_EQ(empty.letter, QLatin1Char('J')) << "sr1 holds no disk";
  EXPECT_EQ(empty.type, DriveType::CdRom);
  EXPECT_EQ(empty.serial, -1);
  EXPECT_FALSE(empty.ready);
}

// A mapping given as lower-case "c" takes the letter from the root file system, which then gets no
// other letter: /data is the only other drive and becomes D.
TEST(Volumes, MappingOfCReplacesTheRoot) {
  FakeMachine machine;
  machine.mountInfo(
      "27 1 254:0 / / rw - ext4 /dev/vda rw\n"
      "30 27 8:1 / /data rw - ext4 /dev/vdb rw\n");
  DriveMappings mappings;
  const QString folder = mappings.addDisk(QLatin1Char('c'), {}, {});
  const Volumes volumes = Volumes::load(Settings(mappings.settingsFile()), machine.sources());
  ASSERT_EQ(volumes.drives().size(), 2);
  EXPECT_EQ(volumes.drives().at(0).root, folder);
  EXPECT_EQ(volumes.drives().at(1).letter, QLatin1Char('D'));
  EXPECT_EQ(volumes.drives().at(1).root, QStringLiteral("/data"));
}

TEST(Volumes, MappingsGiveLabelsSerialsAndEmptyDrives) {
  DriveMappings mappings;
  mappings.addDisk(QLatin1Char('D'), QStringLiteral("Rock CD"), QStringLiteral("1A2B-3C4D"),
                   QStringLiteral("CDROM"));
  // Without a serial in the mapping, one is derived from the folder's path, so it stays the same
  // from load to load.
  const QString noSerial = mappings.addDisk(QLatin1Char('F'), {}, {}, {});
  mappings.addDisk(QLatin1Char('G'), QStringLiteral("Other"), QStringLiteral("not hex"),
                   QStringLiteral("remote"));
  mappings.addEmpty(QLatin1Char('H'));
  mappings.addLine(QStringLiteral("A"), QStringLiteral("/tmp"));
  mappings.addLine(QStringLiteral("B"), QStringLiteral("/tmp"));
  mappings.addLine(QStringLiteral("Drive"), QStringLiteral("/tmp"));
  mappings.addLine(QStringLiteral("I"), QStringLiteral("disk_D;rel"));
  mappings.addLine(QStringLiteral("J"), QStringLiteral(";no folder"));

  const Volumes volumes = mappings.volumes();
  QString letters;
  // Joined into one text, the letters check which drives exist and their order in a single
  // comparison.
  for (const Drive& d : volumes.drives()) letters += d.letter;
  EXPECT_EQ(letters, QStringLiteral("DFGHI"));

  // Letters are looked up without regard to case.
  const Drive* d = volumes.drive(QLatin1Char('d'));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->label, QStringLiteral("Rock CD"));
  EXPECT_EQ(d->serial, 0x1A2B3C4D);
  EXPECT_EQ(d->type, DriveType::CdRom);

  const Drive* f = volumes.drive(QLatin1Char('F'));
  EXPECT_EQ(f->type, DriveType::Fixed);
  EXPECT_EQ(f->serial, stableSerial(QFile::encodeName(noSerial)));
  EXPECT_NE(f->serial, volumes.drive(QLatin1Char('G'))->serial) << "each folder its own serial";
  EXPECT_EQ(volumes.drive(QLatin1Char('G'))->type, DriveType::Remote);

  // An empty drive keeps its letter but is not ready, has no serial and counts as a CD drive.
  const Drive* h = volumes.drive(QLatin1Char('H'));
  EXPECT_FALSE(h->ready);
  EXPECT_EQ(h->serial, -1);
  EXPECT_EQ(h->type, DriveType::CdRom);

  // A relative folder counts from the settings file's folder.
  EXPECT_EQ(volumes.drive(QLatin1Char('I'))->root, mappings.folder(QLatin1Char('D')));
  // The temporary Volumes lives until the end of this statement, so the pointer is read in time.
  EXPECT_EQ(mappings.volumes().drive(QLatin1Char('F'))->serial, f->serial) << "stable between loads";
}

TEST(Volumes, PathsCrossBetweenNotations) {
  // F lies inside E's folder to test nested roots, G is not ready, "e" tests the case of letters,
  // and A must be dropped.
  const Volumes volumes({makeDrive(QLatin1Char('C'), QStringLiteral("/")),
                         makeDrive(QLatin1Char('e'), QStringLiteral("/media/cd07")),
                         makeDrive(QLatin1Char('F'), QStringLiteral("/media/cd07/inner")),
                         makeDrive(QLatin1Char('G'), QStringLiteral("/missing"), false),
                         makeDrive(QLatin1Char('A'), QStringLiteral("/floppy"))});
  EXPECT_EQ(volumes.drive(QLatin1Char('A')), nullptr);
  struct Case {
    QString from;
    QString to;
  };
  // ".." stops at the drive's root, so "E:\..\..\etc\passwd" stays below /media/cd07. A drive that
  // is not ready is still translated; an unknown letter or a path without one gives an empty text.
  const Case toNative[] = {
      {QStringLiteral("E:\\Rock\\a.mp3"), QStringLiteral("/media/cd07/Rock/a.mp3")},
      {QStringLiteral("e:\\Rock\\a.mp3"), QStringLiteral("/media/cd07/Rock/a.mp3")},
      {QStringLiteral("E:\\..\\..\\etc\\passwd"), QStringLiteral("/media/cd07/etc/passwd")},
      {QStringLiteral("E:\\a\\.\\..\\b.mp3"), QStringLiteral("/media/cd07/b.mp3")},
      {QStringLiteral("E:"), QStringLiteral("/media/cd07")},
      {QStringLiteral("C:\\x\\y.mp3"), QStringLiteral("/x/y.mp3")},
      {QStringLiteral("G:\\x.mp3"), QStringLiteral("/missing/x.mp3")},
      {QStringLiteral("Q:\\x.mp3"), QString()},
      {QStringLiteral("x"), QString()},
  };
  for (const Case& c : toNative) EXPECT_EQ(volumes.toNativePath(c.from), c.to) << c.from.toStdString();
  // The deepest matching root wins, so cd07/inner goes to F and not E. A root matches whole folder
  // names: "cd07inner" falls through to C. G is passed over because it is not ready. A backslash
  // inside a Linux file name has no catalogue form, since there it would read as a separator.
  const Case toCatalogue[] = {
      {QStringLiteral("/media/cd07/Rock/a.mp3"), QStringLiteral("E:\\Rock\\a.mp3")},
      {QStringLiteral("/media/cd07/inner/a.mp3"), QStringLiteral("F:\\a.mp3")},
      {QStringLiteral("/media/cd07inner/a.mp3"), QStringLiteral("C:\\media\\cd07inner\\a.mp3")},
      {QStringLiteral("/media/cd07"), QStringLiteral("E:\\")},
      {QStringLiteral("/x/../media/cd07//b.mp3"), QStringLiteral("E:\\b.mp3")},
      {QStringLiteral("/missing/x.mp3"), QStringLiteral("C:\\missing\\x.mp3")},
      {QStringLiteral("/home/a\\b.mp3"), QString()},
      {QStringLiteral("relative/a.mp3"), QString()},
  };
  for (const Case& c : toCatalogue) EXPECT_EQ(volumes.toCataloguePath(c.from), c.to) << c.from.toStdString();
  // Without a drive at "/" nothing covers /home, so there is no catalogue path.
  EXPECT_EQ(Volumes({makeDrive(QLatin1Char('E'), QStringLiteral("/media/cd07"))})
                .toCataloguePath(QStringLiteral("/home/a.mp3")),
            QString());
}

TEST(Volumes, SerialsFromUuids) {
  EXPECT_EQ(serialFromUuid(QStringLiteral("1a2b-3c4d")), 0x1A2B3C4D);
  // The result equals the "no serial" value, and it is not replaced by another number.
  EXPECT_EQ(serialFromUuid(QStringLiteral("FFFF-FFFF")), -1) << "the disk's own number stands";
  EXPECT_EQ(serialFromUuid(QStringLiteral("0123456789ABCDEF")), static_cast<qint32>(0x89ABCDEF));
  const QString ext4 = QStringLiteral("3e6be9de-8139-11d1-9106-a43f08d823a6");
  // The case of the hex digits must not change the serial; the next check shows that a change in
  // the last digit does.
  EXPECT_EQ(serialFromUuid(ext4), serialFromUuid(ext4.toUpper()));
  EXPECT_NE(serialFromUuid(ext4), serialFromUuid(QStringLiteral("3e6be9de-8139-11d1-9106-a43f08d823a7")));
}

TEST(Volumes, WithoutAMountTableTheRootIsStillC) {
  FakeMachine machine;  // a bare root: no /proc mounted, no udev links
  QFile::remove(machine.path(QStringLiteral("proc/self/mountinfo")));
  const Volumes volumes = Volumes::load(Settings(), machine.sources());
  ASSERT_EQ(volumes.drives().size(), 1);
  const Drive& c = volumes.drives().at(0);
  EXPECT_EQ(c.letter, QLatin1Char('C'));
  EXPECT_EQ(c.root, QStringLiteral("/"));
  EXPECT_TRUE(c.ready);
  EXPECT_NE(c.serial, -1);
  // There and back: "/home/a.mp3" becomes "C:\home\a.mp3" and must return unchanged.
  EXPECT_EQ(volumes.toNativePath(volumes.toCataloguePath(QStringLiteral("/home/a.mp3"))),
            QStringLiteral("/home/a.mp3"));
}
