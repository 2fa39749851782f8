#pragma once

#include <memory>

class Catalogue;
class Volumes;

// The drives as the program last read them: the catalogue's DriveList and the drive
// table it was built from, so that song paths resolve through the same table.
class CurrentDrives {
 public:
  explicit CurrentDrives(Catalogue& catalogue);
  ~CurrentDrives();

  // Reads the drives again (BuildDriveList over the drives as they are now).
  void rebuild();
  // The table DriveList was built from; read now when not read yet.
  const Volumes& table();

 private:
  Catalogue& m_catalogue;
  std::unique_ptr<Volumes> m_table;
};
