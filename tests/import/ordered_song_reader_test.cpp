/*
 * Tests that OrderedSongReader reads songs on worker threads yet hands them out in the order of
 * submission. A caller submits sources, takes from the front whenever the reader is full and
 * drains it at the end; the callback given to takeFront runs while it waits. Discarding drops
 * waiting reads but lets running ones finish.
 */
#include "import/ordered_song_reader.h"

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>

namespace {

// Later files are read faster than earlier ones, so the workers finish out of order.
std::optional<TSongInfo> slowerForLowNumbers(const SongSource& source) {
  // Number 0 sleeps 6 ms and number 19 only 0.3 ms. Numbers 3, 10, 17 and so on give no song,
  // which must still keep its place in the order.
  const int number = source.cataloguePath.toInt();
  QThread::usleep(static_cast<unsigned long>((20 - number % 20) * 300));
  if (number % 7 == 3) return std::nullopt;
  TSongInfo song;
  song.subor = source.cataloguePath;
  return song;
}

TEST(OrderedSongReaderTest, ResultsComeInSubmissionOrder) {
  OrderedSongReader reader(4, 8, slowerForLowNumbers, 3);
  QStringList taken;
  int keepAliveCalls = 0;
  auto take = [&] {
    const std::optional<TSongInfo> song = reader.takeFront([&] { ++keepAliveCalls; });
    taken << (song ? song->subor : QStringLiteral("-"));
  };
  for (int number = 0; number < 60; ++number) {
    reader.submit(SongSource{QString(), QString::number(number), 0, QString()});
    while (reader.isFull()) take();
  }
  while (!reader.isEmpty()) take();

  QStringList expected;
  for (int number = 0; number < 60; ++number)
    expected << (number % 7 == 3 ? QStringLiteral("-") : QString::number(number));
  EXPECT_EQ(taken, expected);
}

TEST(OrderedSongReaderTest, WaitingKeepsTheCallerAliveAndDiscardWaitsForReads) {
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  {
    OrderedSongReader reader(
        1, 8,
        [&](const SongSource&) {
          ++started;
          // Long enough that takeFront has to wait and call back at least once.
          QThread::msleep(120);
          ++finished;
          return std::optional<TSongInfo>(TSongInfo{});
        },
        1, false);
    for (int i = 0; i < 4; ++i) reader.submit(SongSource{});
    int keepAliveCalls = 0;
    EXPECT_TRUE(reader.takeFront([&] { ++keepAliveCalls; }).has_value());
    EXPECT_GE(keepAliveCalls, 1);
    reader.discardAll();
    EXPECT_TRUE(reader.isEmpty());
    // Reads already running have ended; the rest never start.
    EXPECT_EQ(finished.load(), started.load());
    const int discarded = started.load();
    // Longer than two reads, so one left in the queue would have started by now.
    QThread::msleep(300);
    EXPECT_EQ(started.load(), discarded);
    reader.submit(SongSource{});
  }  // the destructor waits for the last read or drops it unread
  EXPECT_EQ(finished.load(), started.load());
}

}  // namespace
