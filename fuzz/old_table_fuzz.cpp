// Feeds the reader of first-version catalogues a table, its memo file and its disk-name
// file made of any bytes, and reads every column of every row it accepts: nothing may
// crash, hang or read past the bytes it was given.
//
// Input: two little-endian 16-bit lengths, then that many bytes of the table, that many
// of the memo file, and the rest as the disk-name file.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "convert/disk_name_file.h"
#include "convert/paradox_table.h"

namespace {

QByteArray take(const uint8_t*& data, size_t& size, size_t wanted) {
  const size_t n = wanted < size ? wanted : size;
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(n));
  data += n;
  size -= n;
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const size_t tableSize = size_t(data[0]) | size_t(data[1]) << 8;
  const size_t memoSize = size_t(data[2]) | size_t(data[3]) << 8;
  data += 4;
  size -= 4;
  const QByteArray table = take(data, size, tableSize);
  const QByteArray memo = take(data, size, memoSize);
  const QByteArray diskNames = take(data, size, size);

  const DiskNameFile names(QStringLiteral("fuzz.dat"), diskNames);
  (void)names.nameOf(QStringLiteral("1A2B3C4D"));

  ParadoxTable old(QStringLiteral("fuzz.db"), table, memo);
  if (!old.open()) {
    if (old.error().isEmpty() || old.rowCount() != 0) std::abort();
    return 0;
  }
  for (int row = 0; row < old.rowCount(); ++row) {
    if (!old.readRow(row)) std::abort();
    for (int column = 0; column < old.columns().size(); ++column) {
      (void)old.text(column);
      (void)old.integer(column);
      (void)old.isNull(column);
    }
  }
  if (old.readRow(old.rowCount())) std::abort();
  return 0;
}
