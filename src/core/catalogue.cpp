/*
 * Keeps one song table for the current file name and opens it on demand: setCurrentTable() drops
 * the old table and announces the new name, and sharedTable() builds the object when next asked.
 */
#include "core/catalogue.h"

#include <QDir>

#include "core/dialogs.h"

Catalogue::Catalogue(Dialogs& dialogs, QObject* parent) : QObject(parent), m_dialogs(&dialogs) {}

Catalogue::~Catalogue() { closeTable(); }

void Catalogue::setCDDriveLetter(QChar letter) {
  if (letter == m_cdDriveLetter) return;
  m_cdDriveLetter = letter;
  emit readingChanged();
}

void Catalogue::setTagCodePage(const QString& name) {
  if (name == m_tagCodePage) return;
  m_tagCodePage = name;
  emit readingChanged();
}

void Catalogue::setCurrentTable(const QString& fileName) {
  // After closeTable() the same name passes through.
  if (fileName == m_currentTable && m_table) return;
  closeTable();
  m_currentTable = fileName;
  emit currentTableChanged();
}

QString Catalogue::currentTablePath() const {
  if (m_currentTable.isEmpty()) return {};
  return DataFolder + QLatin1Char('/') + m_currentTable;
}

SongTable* Catalogue::table() { return sharedTable().get(); }

std::shared_ptr<SongTable> Catalogue::sharedTable() {
  if (m_currentTable.isEmpty()) return nullptr;
  if (!m_table) m_table = std::make_shared<SongTable>(currentTablePath());
  // A table that fails to open stays in m_table, so tableError() can give the reason and the next
  // call tries again.
  return m_table->open() ? m_table : nullptr;
}

void Catalogue::closeTable() {
  if (!m_table) return;
  emit tableClosing();
  m_table.reset();
}

void Catalogue::openSettings(const QString& path) { m_settings.open(path); }
