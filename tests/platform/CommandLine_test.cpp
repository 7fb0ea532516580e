// The program's arguments as a table of command lines, and the hand-over messages' round trip.
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using platform::LaunchRequest;

// One row: the arguments after the program name and the request they must parse to.
struct CommandLineCase {
  std::vector<std::string> arguments;
  LaunchRequest expected;
};

// Each builder sets exactly one field of an otherwise default request, so whole requests can be
// compared.
LaunchRequest file(std::string path) {
  LaunchRequest request;
  request.file = std::move(path);
  return request;
}
LaunchRequest action(std::string type) {
  LaunchRequest request;
  request.action = std::move(type);
  return request;
}
LaunchRequest error(std::string message) {
  LaunchRequest request;
  request.error = std::move(message);
  return request;
}
LaunchRequest help() {
  LaunchRequest request;
  request.help = true;
  return request;
}

class CommandLineTable : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTable, ParsesToTheRequest) {
  // Relative names are resolved against the given folder and cleaned, e.g. "../Desktop/./my
  // photo.png" becomes /home/ann/Desktop/my photo.png.
  EXPECT_EQ(platform::parseCommandLine(GetParam().arguments, "/home/ann/Pictures"), GetParam().expected);
}

// "--" ends options, so "-dash.jpg" is a file, and a lone "-" is also a file name. Help wins over
// a later file, no arguments give a default request, and each misuse has its own message.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTable,
    ::testing::Values(
        CommandLineCase{{}, {}},
        CommandLineCase{{"beach.jpg"}, file("/home/ann/Pictures/beach.jpg")},
        CommandLineCase{{"../Desktop/./my photo.png"}, file("/home/ann/Desktop/my photo.png")},
        CommandLineCase{{"/srv/shots/a.tif"}, file("/srv/shots/a.tif")},
        CommandLineCase{{"--", "-dash.jpg"}, file("/home/ann/Pictures/-dash.jpg")},
        CommandLineCase{{"-"}, file("/home/ann/Pictures/-")},
        CommandLineCase{{"--action", "new-work"}, action("new-work")},
        CommandLineCase{{"--action=last-edited"}, action("last-edited")},
        CommandLineCase{{"--help"}, help()},
        CommandLineCase{{"-h", "a.jpg"}, help()},
        CommandLineCase{{"--action"}, error("--action needs a TYPE")},
        CommandLineCase{{"--action="}, error("--action needs a TYPE")},
        CommandLineCase{{"--action", "a", "--action", "b"}, error("--action is given twice")},
        CommandLineCase{{"--verbose"}, error("unknown option '--verbose'")},
        CommandLineCase{{"-x", "a.jpg"}, error("unknown option '-x'")},
        CommandLineCase{{"a.jpg", "b.jpg"}, error("only one FILE can be opened")},
        CommandLineCase{{"a.jpg", "--action", "new-work"}, error("give either a FILE or --action, not both")},
        CommandLineCase{{""}, error("the FILE name is empty")}));

// The path holds a newline and colons, so the message format must carry both without splitting on
// either.
TEST(HandOverMessage, EveryRequestComesBackAsItWasSent) {
  for (const LaunchRequest& request :
       {file("/home/ann/two\nlines: and colons.jpg"), action("new-work"), LaunchRequest{}}) {
    const auto parsed = platform::parseHandOverMessage(platform::handOverMessage(request));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, request);
  }
  // Fixes the text sent for an action: "action:" followed by the type.
  EXPECT_EQ(platform::handOverMessage(action("new-work")), "action:new-work");
}

TEST(HandOverMessage, OtherFormsAreNotRequests) {
  // A file message with a relative path is refused, as are empty values and forms without a known
  // prefix.
  for (const std::string message : {"", "open:", "open:relative.jpg", "action:", "shows", "quit"}) {
    EXPECT_FALSE(platform::parseHandOverMessage(message).has_value()) << message;
  }
}

TEST(CommandLineUsage, NamesEveryForm) {
  const std::string usage = platform::usageText("mendora");
  EXPECT_NE(usage.find("mendora [FILE]"), std::string::npos);
  EXPECT_NE(usage.find("mendora --action TYPE"), std::string::npos);
  EXPECT_NE(usage.find("mendora --help"), std::string::npos);
}

}  // namespace
