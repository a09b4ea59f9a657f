// Every help topic the program can open has its page in the help folder,
// and the links between the pages lead to pages that exist.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "common/HelpTopics.h"

namespace {
namespace help_pages_test {

namespace {

// STAVLIN_RESOURCE_DIR is defined outside this file; pages are looked up in its help subfolder.
const std::filesystem::path kHelpFolder = std::filesystem::path(STAVLIN_RESOURCE_DIR) / "help";

std::string ReadPage(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HelpPages, EveryTopicHasAPageWithATitleAndText) {
  // Every index below kHelpTopicCount must have a regular file holding at least a title tag and a
  // paragraph tag.
  for (int i = 0; i < kHelpTopicCount; ++i) {
    const auto topic = static_cast<HelpTopic>(i);
    const std::filesystem::path page(HelpPagePath(CString(kHelpFolder.string()), topic).Str());
    SCOPED_TRACE(std::string(HelpTopicName(topic)));
    ASSERT_TRUE(std::filesystem::is_regular_file(page)) << page;
    const std::string html = ReadPage(page);
    EXPECT_NE(html.find("<title>"), std::string::npos);
    EXPECT_NE(html.find("<p>"), std::string::npos);
  }
}

TEST(HelpPages, EveryLinkBetweenPagesLeadsToAPage) {
  // Only relative links to .html files are checked. A '#' or ':' in the target, as in an anchor or
  // a link with a scheme, keeps it from matching.
  const std::regex link("href=\"([^\"#:]+\\.html)\"");
  for (const auto& entry : std::filesystem::directory_iterator(kHelpFolder)) {
    const std::string html = ReadPage(entry.path());
    for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it) {
      EXPECT_TRUE(std::filesystem::is_regular_file(kHelpFolder / (*it)[1].str()))
          << entry.path().filename() << " links to " << (*it)[1];
    }
  }
}

}  // namespace

}  // namespace help_pages_test
}  // namespace
