# Which source folder may include which: the one table the include check reads
# (cmake/check_includes.cmake). A file may always include headers of its own folder.
#
# The logic folders: each lists the folders its library links (PUBLIC) in its
# CMakeLists.txt; what those link is allowed too. The check compares these lines with
# the sonarch_link() calls, so a new link is added in both places or the check fails.
set(layer_links_settings "")
set(layer_links_core     settings)
set(layer_links_import   core settings)
set(layer_links_browse   core import)
set(layer_links_edit     core browse)
set(layer_links_listing  core browse settings)
set(layer_links_playback core browse import)
set(layer_links_convert  core settings import)
set(layer_links_copy     core browse import)

# The windows and the programs. LOGIC stands for every logic folder above, WINDOWS for
# every folder below src/gui.
#   gui/core   what every window shares; over the logic only.
#   gui/main   the main window, which composes: it creates every job's controllers and
#              windows, so it may include every window folder. Only the program entry
#              includes it.
#   gui/<any>  one job's windows and controllers; over the logic and gui/core.
#   cli        sonarch-cli, over the logic only.
#   app        the program entry; it starts the main window.
set(layer_uses_gui/core  LOGIC)
set(layer_uses_gui/main  LOGIC WINDOWS)
set(layer_uses_gui/any   LOGIC gui/core)
set(layer_uses_cli       LOGIC)
set(layer_uses_app       LOGIC WINDOWS)

# Qt modules the logic and sonarch-cli never link: their headers stay out of them.
set(layer_window_only_modules QtWidgets QtGui QtSvg)
