/*
 * Forwards progress and throttled ticks to the runner's optional hooks.
 */
#include "core/long_command.h"

void LongCommand::reportProgress(int done) {
  m_done = done;
  if (m_hooks.progress) m_hooks.progress(done);
  keepAlive(true);
}

void LongCommand::keepAlive(bool force) {
  if (!m_hooks.keepAlive) return;
  if (!force && m_sinceTick.isValid() && m_sinceTick.elapsed() < kTickMs) return;
  // Restarted before the hook runs, so the hook's own time counts.
  m_sinceTick.start();
  m_hooks.keepAlive();
}
