/*
 * Keeps one drive table, read on first demand or on rebuild, and fills the catalogue's drive list
 * from it.
 */
#include "gui/core/current_drives.h"

#include "core/catalogue.h"
#include "import/disk_identity.h"
#include "import/volumes.h"

CurrentDrives::CurrentDrives(Catalogue& catalogue) : m_catalogue(catalogue) {}

// Defined here because unique_ptr needs the complete Volumes type to delete it, and the header
// only declares that class.
CurrentDrives::~CurrentDrives() = default;

void CurrentDrives::rebuild() {
  // The old table is freed here, so a reference from an earlier table() call must not be used
  // after a rebuild.
  m_table = std::make_unique<Volumes>(currentVolumes(m_catalogue));
  BuildDriveList(m_catalogue, *m_table);
}

const Volumes& CurrentDrives::table() {
  if (!m_table) rebuild();
  return *m_table;
}
