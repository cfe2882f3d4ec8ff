// Formatters on different threads share only the handler registry: four threads construct the
// process's first formatters at the same moment and format different reports, and each gets
// exactly what it gets alone; two of them also parse on a thread of their own. Run under
// ThreadSanitizer by `make test-thread`.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Qv_TransformXml.h"
#include "RecordingSink.h"

namespace {

std::string ReadExample() {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/examples/demo-report.xml", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Job {
  std::string xml;
  TestOptions options;
  Xml_NotifyingParser::Threading threading = Xml_NotifyingParser::Threading::SameThread;
  // Filled by the run.
  bool ok = false;
  std::string text;
  size_t calls = 0;
  size_t messages = 0;
};

void RunJob(Job &job) {
  RecordingSink sink;
  RecordingMessages messages;
  Qv_TransformXml formatter("threaded.xml", &sink, &job.options);
  formatter.SetMessageHandler(&messages);
  formatter.setThreading(job.threading);
  job.ok = formatter.FormatMemory(job.xml.data(), job.xml.size(), "threaded.xml");
  job.text = sink.Text();
  job.calls = sink.calls.size() + sink.paths.size();
  job.messages = messages.messages.size();
}

std::vector<Job> Jobs() {
  const std::string example = ReadExample();
  std::vector<Job> jobs(4);
  jobs[0].xml = example;
  jobs[1].xml = example;
  jobs[1].options.hidePhysicalResources = true;
  jobs[1].options.hideStatistics = true;
  jobs[1].options.hideLocationColumn = true;
  jobs[2].xml = example.substr(0, example.size() * 2 / 3); // fails part way
  // Each parse runs on two threads itself: libxml2 on one, building and formatting on the other.
  jobs[0].threading = Xml_NotifyingParser::Threading::SeparateThread;
  jobs[2].threading = Xml_NotifyingParser::Threading::SeparateThread;
  jobs[3].xml = "<olReport><olBody><olPathRptBanner>only a banner</olPathRptBanner>"
                "<olWarn>and a warning</olWarn></olBody></olReport>";
  return jobs;
}

TEST(Threads, FourFormattersAtOnceEachGetWhatTheyGetAlone) {
  // No formatter may exist before the threads start: the first ones fill the registry.
  std::vector<Job> concurrent = Jobs();
  for (int round = 0; round < 3; ++round) {
    std::atomic<int> waiting{static_cast<int>(concurrent.size())};
    std::vector<std::thread> threads;
    for (Job &job : concurrent) {
      threads.emplace_back([&job, &waiting] {
        // Start together, so the constructions overlap.
        waiting.fetch_sub(1);
        while (waiting.load() > 0)
          std::this_thread::yield();
        RunJob(job);
      });
    }
    for (std::thread &thread : threads)
      thread.join();

    std::vector<Job> alone = Jobs();
    for (size_t i = 0; i < alone.size(); ++i) {
      RunJob(alone[i]);
      EXPECT_EQ(alone[i].ok, concurrent[i].ok) << "job " << i;
      EXPECT_EQ(alone[i].text, concurrent[i].text) << "job " << i;
      EXPECT_EQ(alone[i].calls, concurrent[i].calls) << "job " << i;
      EXPECT_EQ(alone[i].messages, concurrent[i].messages) << "job " << i;
    }
    EXPECT_TRUE(concurrent[0].ok);
    EXPECT_FALSE(concurrent[2].ok);
    EXPECT_NE(concurrent[0].text, concurrent[1].text);
  }
}

} // namespace
