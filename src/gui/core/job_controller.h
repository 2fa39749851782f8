#pragma once

#include <QObject>

class Catalogue;
class CommandRegistry;
class LongCommandRunner;
class SongBrowser;

// What the controller of a job (import, editing, listing, …) works with besides its own
// controls, all owned by the main window and outliving the controller: the shared state,
// the command registry, the long-command runner and the browsing, which re-opens the song
// list. Each controller takes its controls as a struct of its own (ImportControls, …).
struct JobContext {
  Catalogue& catalogue;
  CommandRegistry& commands;
  LongCommandRunner& runner;
  SongBrowser& browse;
};

class JobController : public QObject {
 public:
  JobController(const JobContext& context, QObject* parent)
      : QObject(parent),
        m_catalogue(context.catalogue),
        m_commands(context.commands),
        m_runner(context.runner),
        m_browse(context.browse) {}

 protected:
  Catalogue& m_catalogue;
  CommandRegistry& m_commands;
  LongCommandRunner& m_runner;
  SongBrowser& m_browse;
};
