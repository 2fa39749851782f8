#pragma once

#include <QString>
#include <QStringList>

#include "settings/ini_file.h"

// The program's settings file (sonarch.ini). Catalogue owns the one Settings of a run;
// every part that reads or writes the file goes through it, so the file is read once
// and two writers in one run never undo each other's keys. Each write replaces the
// whole file atomically (inside a Batch: once, when the batch ends).
class Settings {
 public:
  // No file: reads give their fallbacks, writes fail.
  Settings() : m_file(QString()) {}
  explicit Settings(const QString& path) : m_file(path) {}
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // Reads the file at `path` in place of the one read before.
  void open(const QString& path) { m_file = IniFile(path); }

  const QString& path() const { return m_file.path(); }
  // The folder of the file; relative paths in settings count from here.
  QString folder() const;
  // The file (or, while there is none, its folder) may be written; false for a file on a
  // read-only medium or one that the user may not change.
  bool canWrite() const;

  QStringList keys(const QString& section) const { return m_file.keys(section); }
  QString readString(const QString& section, const QString& key, const QString& fallback = {}) const {
    return m_file.readString(section, key, fallback);
  }
  int readInteger(const QString& section, const QString& key, int fallback) const {
    return m_file.readInteger(section, key, fallback);
  }
  bool readBool(const QString& section, const QString& key, bool fallback) const {
    return m_file.readBool(section, key, fallback);
  }

  // Each answers whether the file now holds the value (inside a Batch: will hold it);
  // a failed write is logged.
  bool writeString(const QString& section, const QString& key, const QString& value);
  bool writeInteger(const QString& section, const QString& key, int value);
  bool writeBool(const QString& section, const QString& key, bool value);

  // Several writes, one replacement of the file when the scope ends.
  class Batch {
   public:
    explicit Batch(Settings& settings) : m_batch(settings.m_file) {}
    bool commit() { return m_batch.commit(); }

   private:
    IniFile::Batch m_batch;
  };

 private:
  bool logged(bool written, const QString& section, const QString& key) const;

  IniFile m_file;
};
