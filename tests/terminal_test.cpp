// Tests of the program on a terminal: in canonical mode, out of it, and on
// one that hangs up.
#include "harness.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{

class CanonicalTerminal : public OnTerminal<::testing::TestWithParam<Input>>
{
};

// The terminal shows the whole page, and nothing after it, before the wait.
// In canonical mode the terminal hands over whole lines: a line of white
// space does not end the wait, a line with a key does, and so does the
// end-of-file character at the start of a line, which makes a read of
// nothing.  After other bytes it only hands them over.
TEST_P(CanonicalTerminal, EndsAtALineWithAKeyOrAtTheEndOfFile)
{
	const Input &input = GetParam();
	Child child;
	start_program(child, {.input = Kind::terminal, .output = Kind::terminal});
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	EXPECT_EQ(blanks(child.out), 500U);
	EXPECT_EQ(child.out.back(), ' ');
	EXPECT_TRUE(still_running_after(child, settle)) << "the wait ended before any line";
	ASSERT_TRUE(send(child, input.bytes));
	if (!input.ends_the_wait) {
		EXPECT_TRUE(still_running_after(child, settle)) << "the wait ended with no key";
		ASSERT_TRUE(send(child, "  y\r"));
	}
	ASSERT_TRUE(wait_for_exit(child)) << "still waiting";
	EXPECT_EQ(child.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, CanonicalTerminal,
			 ::testing::Values(Input{"EnterAlone", "\r", false},
					   Input{"BlanksAndTabsThenEnter", " \t \t\r", false},
					   Input{"EndOfFileAfterBlanks", "  \x04", false},
					   Input{"KeyThenEnter", "  y\r", true},
					   Input{"EndOfFileAtTheStartOfALine", "\x04", true}),
			 by_name);

struct TerminalMode {
	const char *name;
	// The settings for stty, which take the terminal out of canonical mode.
	const char *settings;
};

class NonCanonicalTerminal : public OnTerminal<::testing::TestWithParam<TerminalMode>>
{
};

// A terminal out of canonical mode hands over keys as they come, or nothing
// at all when none has come: the wait takes the key alone, leaves the keys
// typed after it for the next reader, and goes on waiting through a read of
// nothing.  Carriage returns pass unchanged, so that what the next reader
// gets is exactly what was typed.
TEST_P(NonCanonicalTerminal, TakesTheKeyAloneAndWaitsThroughEmptyReads)
{
	const std::string ready = "<ready>";
	Launch launch = with_script(R"(stty $1 || exit; shift; printf '<ready>'
"$@" >/dev/null; status=$?; dd bs=100 count=1 2>/dev/null; printf '<status %s>' "$status")",
				    {GetParam().settings});
	launch.input = Kind::terminal;
	launch.output = Kind::terminal;
	Child child;
	start(child, shell, launch);
	ASSERT_TRUE(read_until(child, [&](const Child &c) {
		return c.out.find(ready) != std::string::npos;
	})) << child.out;
	EXPECT_TRUE(still_running_after(child, settle));
	EXPECT_EQ(child.out.find("<status"), std::string::npos)
	    << "the wait ended with no key: " << child.out;
	ASSERT_TRUE(send(child, "\t zebra\rsecond line\r"));
	ASSERT_TRUE(wait_for_exit(child)) << "still waiting: " << child.out;
	EXPECT_TRUE(child.out.ends_with("ebra\rsecond line\r<status 0>")) << child.out;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, NonCanonicalTerminal,
    ::testing::Values(TerminalMode{"Raw", "raw -echo"},
		      TerminalMode{"KeyAtATime", "-icanon -echo -icrnl -opost min 1 time 0"},
		      TerminalMode{"NoMinimumNoTime", "-icanon -echo -icrnl -opost min 0 time 0"}),
    by_name);

class Terminal : public OnTerminal<>
{
};

// A terminal out of canonical mode that hangs up ends the wait: reading
// nothing from it for ever would spin.  The shell and the program ignore
// the hang-up signal, so that the read is what ends the wait.
TEST_F(Terminal, OutOfCanonicalModeThatHangsUpEndsTheWait)
{
	const TemporaryDirectory directory;
	const std::string status_path = directory.path + "/status";
	Launch launch = with_script(R"(trap '' HUP; status_file=$1; shift
stty -icanon -echo min 0 time 0 || exit; printf '<ready>'
"$@" >/dev/null; echo "$?" >"$status_file")",
				    {status_path});
	launch.input = Kind::terminal;
	launch.output = Kind::terminal;
	Child child;
	start(child, shell, launch);
	ASSERT_TRUE(read_until(child, [](const Child &c) {
		return c.out.find("<ready>") != std::string::npos;
	})) << child.out;
	EXPECT_TRUE(still_running_after(child, settle));
	child.terminal.reset();
	ASSERT_TRUE(wait_for_exit(child)) << "the program still waits on a terminal that hung up";
	EXPECT_EQ(read_file(status_path), "0\n");
}

} // namespace
