# Installs sonarch.desktop with Exec naming the installed program by its absolute path,
# since the program lives in its own folder (the prefix), not on PATH.
# Needs SONARCH_DESKTOP_ENTRY (the entry to install) and SONARCH_DESKTOP_WORK (a folder
# for the written copy); CMAKE_INSTALL_PREFIX is the prefix of this install.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(program "${prefix}/sonarch")

# An argument of Exec with a reserved character goes in double quotes, where ", `, $
# and \ take a backslash; then the entry's own string escaping doubles every backslash,
# and a literal % is written %%.
set(argument "${program}")
if(argument MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\" argument "${argument}")
  string(REPLACE "\"" "\\\"" argument "${argument}")
  string(REPLACE "`" "\\`" argument "${argument}")
  string(REPLACE "$" "\\$" argument "${argument}")
  set(argument "\"${argument}\"")
endif()
string(REPLACE "\\" "\\\\" argument "${argument}")
string(REPLACE "%" "%%" argument "${argument}")

file(READ "${SONARCH_DESKTOP_ENTRY}" entry)
string(REPLACE "\nExec=sonarch " "\nExec=${argument} " entry "${entry}")
file(WRITE "${SONARCH_DESKTOP_WORK}/sonarch.desktop" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${SONARCH_DESKTOP_WORK}/sonarch.desktop")
