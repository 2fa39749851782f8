/*
 * Packs song ids into a drag's mime data as comma-separated decimal text and reads them back, so
 * 12 and 7 travel as "12,7".
 */
#include "gui/core/grid_songs_drag.h"

#include <QMimeData>
#include <QStringList>

namespace {

const char* const kMimeType = "application/x-sonarch-grid-songs";

}  // namespace

QMimeData* GridSongsMimeData(const QList<int>& ids) {
  QStringList texts;
  for (const int id : ids) texts << QString::number(id);
  auto* data = new QMimeData;
  data->setData(QLatin1String(kMimeType), texts.join(QLatin1Char(',')).toLatin1());
  return data;
}

QList<int> GridSongIds(const QMimeData* data) {
  QList<int> ids;
  if (!data || !data->hasFormat(QLatin1String(kMimeType))) return ids;
  const QList<QByteArray> parts = data->data(QLatin1String(kMimeType)).split(',');
  for (const QByteArray& part : parts) {
    bool ok = false;
    const int id = part.toInt(&ok);
    // An empty list travels as empty text, whose single empty part fails to parse and yields no
    // ids.
    if (ok) ids << id;
  }
  return ids;
}
