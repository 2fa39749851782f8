#pragma once

#include <QObject>

class Catalogue;
class CommandRegistry;
class LongCommandRunner;
class SongBrowser;
class TMainFrame;

// What the controller of a job (import, editing, listing, …) works with, all owned by the
// main window and outliving the controller: its controls, the shared state, the command
// registry, the long-command runner and the browsing, which re-opens the song list.
struct JobContext {
  TMainFrame& frame;
  Catalogue& catalogue;
  CommandRegistry& commands;
  LongCommandRunner& runner;
  SongBrowser& browse;
};

class JobController : public QObject {
 public:
  JobController(const JobContext& context, QObject* parent)
      : QObject(parent),
        m_frame(context.frame),
        m_catalogue(context.catalogue),
        m_commands(context.commands),
        m_runner(context.runner),
        m_browse(context.browse) {}

 protected:
  TMainFrame& m_frame;
  Catalogue& m_catalogue;
  CommandRegistry& m_commands;
  LongCommandRunner& m_runner;
  SongBrowser& m_browse;
};
