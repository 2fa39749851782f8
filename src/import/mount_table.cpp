/*
 * Turns the text of a mountinfo listing into entries and sorts file systems into classes by type
 * name. The parser splits each line on single spaces, finds the lone "-" that closes the
 * variable-length optional fields, and reads type and source relative to it. Text fields are
 * unescaped only after that split, so an escaped space cannot break a path apart. The classifiers
 * compare exact, case-sensitive names and keep no state beyond their constant sets.
 */
#include "import/mount_table.h"

#include <QSet>

namespace {

QString unescape(const QByteArray& field) {
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    const char c = field.at(i);
    // An escape needs three more bytes after the backslash, and a first digit of 0 to 3 keeps the
    // value within one byte: \040 gives 32, \377 gives 255. When the octal conversion fails, the
    // backslash is copied as it stands.
    if (c == '\\' && i + 3 < field.size() && field.at(i + 1) >= '0' && field.at(i + 1) <= '3') {
      bool ok = false;
      const int code = field.mid(i + 1, 3).toInt(&ok, 8);
      if (ok) {
        out += static_cast<char>(code);
        i += 3;
        continue;
      }
    }
    out += c;
  }
  // UTF-8 is decoded only once all bytes are joined, since the bytes of one character may come
  // from several escapes.
  return QString::fromUtf8(out);
}

}  // namespace

QList<MountEntry> parseMountInfo(const QByteArray& text) {
  QList<MountEntry> entries;
  for (const QByteArray& line : text.split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    // id parent major:minor root mount-point options [optional...] - type source super-options
    if (fields.size() < 10) continue;
    qsizetype separator = -1;
    // Fields 0 to 5 are fixed, so the search starts behind them; a mount point or option that is
    // itself "-" is not mistaken for the separator.
    for (qsizetype i = 6; i < fields.size(); ++i) {
      if (fields.at(i) == "-") {
        separator = i;
        break;
      }
    }
    if (separator < 0 || separator + 2 >= fields.size()) continue;
    const QList<QByteArray> device = fields.at(2).split(':');
    if (device.size() != 2) continue;
    MountEntry entry;
    entry.major = device.at(0).toUInt();
    entry.minor = device.at(1).toUInt();
    entry.mountPoint = unescape(fields.at(4));
    entry.fsType = unescape(fields.at(separator + 1));
    entry.source = unescape(fields.at(separator + 2));
    if (!entry.mountPoint.startsWith(QLatin1Char('/'))) continue;
    entries << entry;
  }
  return entries;
}

bool isPseudoFileSystem(const QString& fsType) {
  // Built once, on the first call. The match is on the whole name, so a FUSE type not listed here,
  // such as "fuse.sshfs", is not pseudo.
  static const QSet<QString> pseudo = {
      QStringLiteral("proc"),
      QStringLiteral("sysfs"),
      QStringLiteral("tmpfs"),
      QStringLiteral("devtmpfs"),
      QStringLiteral("devpts"),
      QStringLiteral("cgroup"),
      QStringLiteral("cgroup2"),
      QStringLiteral("mqueue"),
      QStringLiteral("securityfs"),
      QStringLiteral("debugfs"),
      QStringLiteral("tracefs"),
      QStringLiteral("pstore"),
      QStringLiteral("bpf"),
      QStringLiteral("configfs"),
      QStringLiteral("fusectl"),
      QStringLiteral("hugetlbfs"),
      QStringLiteral("autofs"),
      QStringLiteral("binfmt_misc"),
      QStringLiteral("efivarfs"),
      QStringLiteral("rpc_pipefs"),
      QStringLiteral("nsfs"),
      QStringLiteral("ramfs"),
      QStringLiteral("selinuxfs"),
      QStringLiteral("squashfs"),
      QStringLiteral("overlay"),
      QStringLiteral("aufs"),
      QStringLiteral("rootfs"),
      QStringLiteral("nfsd"),
      QStringLiteral("sockfs"),
      QStringLiteral("pipefs"),
      QStringLiteral("fuse.gvfsd-fuse"),
      QStringLiteral("fuse.portal"),
      QStringLiteral("fuse.lxcfs"),
      QStringLiteral("fuse.snapfuse"),
      QStringLiteral("binder"),
      QStringLiteral("zonefs"),
  };
  return pseudo.contains(fsType);
}

bool isRemoteFileSystem(const QString& fsType) {
  static const QSet<QString> remote = {
      QStringLiteral("nfs"),        QStringLiteral("nfs4"),           QStringLiteral("cifs"),
      QStringLiteral("smb3"),       QStringLiteral("smbfs"),          QStringLiteral("ncpfs"),
      QStringLiteral("afs"),        QStringLiteral("ceph"),           QStringLiteral("glusterfs"),
      QStringLiteral("davfs"),      QStringLiteral("fuse.sshfs"),     QStringLiteral("fuse.rclone"),
      QStringLiteral("fuse.davfs"), QStringLiteral("fuse.glusterfs"),
  };
  return remote.contains(fsType);
}

bool isOpticalMount(const MountEntry& entry) {
  // The source test makes a disc in /dev/sr0 count whatever file system it carries.
  return entry.fsType == QLatin1String("iso9660") || entry.fsType == QLatin1String("udf") ||
         entry.source.startsWith(QLatin1String("/dev/sr"));
}
