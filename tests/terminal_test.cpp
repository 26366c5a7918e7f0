// Tests of the program on a terminal: in canonical mode, out of it, under
// job control, and on one that hangs up.
#include "harness.hpp"

#include <gtest/gtest.h>

#include <termios.h>

#include <csignal>
#include <string>
#include <vector>

namespace
{

// Starts the shell's script with a terminal as its input and output, and
// waits until the script says "<ready>": it has set the terminal's mode
// and is about to start the program.  False if it never says so.
bool start_until_ready(Child &child, Launch launch)
{
	launch.input = StreamKind::terminal;
	launch.output = StreamKind::terminal;
	start(child, shell, launch);
	return read_until(
	    child, [](const Child &c) { return c.out.find("<ready>") != std::string::npos; });
}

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
	start_program(child, {.input = StreamKind::terminal, .output = StreamKind::terminal});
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
	launch.input = StreamKind::terminal;
	launch.output = StreamKind::terminal;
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

// Where lines are edited at the other end, which sets EXTPROC, a terminal
// in canonical mode hands over all that was sent, not one line a read.
const std::vector<TerminalMode> terminal_modes{
    {"Raw", "raw -echo"},
    {"KeyAtATime", "-icanon -echo -icrnl -opost min 1 time 0"},
    {"NoMinimumNoTime", "-icanon -echo -icrnl -opost min 0 time 0"},
#ifdef EXTPROC
    {"CanonicalWithLinesEditedElsewhere", "extproc -echo -icrnl"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Modes, NonCanonicalTerminal, ::testing::ValuesIn(terminal_modes), by_name);

class KeyTypedAlone : public OnTerminal<::testing::TestWithParam<TerminalMode>>
{
};

// Out of canonical mode, a key typed alone after a blank ends the wait
// whatever MIN and TIME are, though the terminal reports itself ready to
// select only once MIN bytes are there; while nothing is typed the wait
// does not spin.
TEST_P(KeyTypedAlone, EndsTheWaitWithNoSpinBefore)
{
	Launch launch = with_script(R"(stty $1 || exit; shift; printf '<ready>'; "$@" >/dev/null)",
				    {GetParam().settings});
	Child child;
	ASSERT_TRUE(start_until_ready(child, launch)) << child.out;
	EXPECT_TRUE(still_running_after(child, settle)) << "the wait ended with no key";
	ASSERT_TRUE(send(child, " k"));
	ASSERT_TRUE(wait_for_exit(child)) << "the key typed alone did not end the wait";
	EXPECT_EQ(child.status, 0);
	EXPECT_TRUE(waited_without_spinning(child));
}

INSTANTIATE_TEST_SUITE_P(Modes, KeyTypedAlone, ::testing::ValuesIn(terminal_modes), by_name);
INSTANTIATE_TEST_SUITE_P(
    Minimums, KeyTypedAlone,
    ::testing::Values(
	TerminalMode{"MinimumTwo", "-icanon -echo -icrnl -opost min 2 time 0"},
	TerminalMode{"MinimumOfMost", "-icanon -echo -icrnl -opost min 255 time 0"},
	TerminalMode{"MinimumFourWithTime", "-icanon -echo -icrnl -opost min 4 time 5"},
	TerminalMode{"NoMinimumWithTime", "-icanon -echo -icrnl -opost min 0 time 5"}),
    by_name);

struct ModeSwitch {
	const char *name;
	// Typed once the terminal is back in canonical mode, or, if null,
	// after the key's bytes typed out of it.
	const char *typed_back_in_canonical_mode;
	// What the next reader gets, its line ends shown as the terminal
	// shows them.
	std::string left;
};

class ModeSwitchedDuringTheWait : public OnTerminal<::testing::TestWithParam<ModeSwitch>>
{
};

// The wait follows the mode that the terminal is in at each read: out of
// canonical mode, blanks and the reads of nothing between them do not end
// it, and back in canonical mode a line with a key does, taking that line.
TEST_P(ModeSwitchedDuringTheWait, FollowsTheModeAtEachRead)
{
	const ModeSwitch &change = GetParam();
	Launch launch = with_script(R"(stty -echo || exit; printf '<ready>'
"$@" >/dev/null; status=$?; printf '<left>'; dd bs=100 count=1 2>/dev/null; printf '<status %s>' "$status")");
	Child child;
	ASSERT_TRUE(start_until_ready(child, launch)) << child.out;
	EXPECT_TRUE(still_running_after(child, settle));
	set_canonical_mode(child, false);
	ASSERT_TRUE(send(child, "  "));
	EXPECT_TRUE(still_running_after(child, settle))
	    << "a read of nothing out of canonical mode ended the wait: " << child.out;
	if (change.typed_back_in_canonical_mode != nullptr) {
		set_canonical_mode(child, true);
		ASSERT_TRUE(send(child, change.typed_back_in_canonical_mode));
	} else {
		ASSERT_TRUE(send(child, "k rest\r"));
	}
	ASSERT_TRUE(wait_for_exit(child)) << "still waiting: " << child.out;
	EXPECT_TRUE(child.out.ends_with("<left>" + change.left + "<status 0>")) << child.out;
}

INSTANTIATE_TEST_SUITE_P(Switches, ModeSwitchedDuringTheWait,
			 ::testing::Values(ModeSwitch{"OutOfCanonicalMode", nullptr, " rest\r\n"},
					   ModeSwitch{"OutAndBack", "  k rest\rnext\r",
						      "next\r\n"}),
			 by_name);

class Terminal : public OnTerminal<>
{
};

// A background job of the terminal's session is stopped by SIGTTIN at the
// wait's first read, as the shell's wait reports, and once brought to the
// foreground takes its key.
TEST_F(Terminal, BackgroundJobIsStoppedAtItsFirstReadAndTakesItsKeyInTheForeground)
{
	Launch launch = with_script(R"(set -m; "$@" >/dev/null & wait $!
printf '<stopped %s>' "$?"; fg >/dev/null; printf '<status %s>' "$?")");
	launch.input = StreamKind::terminal;
	launch.output = StreamKind::terminal;
	Child child;
	start(child, shell, launch);
	ASSERT_TRUE(read_until(
	    child, [](const Child &c) { return c.out.find("<stopped") != std::string::npos; }))
	    << "the background job was not stopped: " << child.out;
	// Built a piece at a time: GCC 12 warns of an overlap, wrongly, in
	// the concatenation of the three.
	std::string stopped = "<stopped ";
	stopped += std::to_string(128 + SIGTTIN);
	stopped += '>';
	EXPECT_NE(child.out.find(stopped), std::string::npos) << child.out;
	ASSERT_TRUE(send(child, "k\r"));
	ASSERT_TRUE(wait_for_exit(child)) << "still waiting in the foreground: " << child.out;
	EXPECT_TRUE(child.out.ends_with("<status 0>")) << child.out;
}

// In an orphaned process group, which job control no longer stops, a read of
// the terminal fails with EIO, and that ends the wait.  The program's group
// is a job's that started it in the background and ended: the program
// starts once that job's shell is gone, so that no stop comes first, and
// its own shell, left in the group, records its status.
TEST_F(Terminal, InAnOrphanedProcessGroupEndsTheWait)
{
	const TemporaryDirectory directory;
	Launch launch = with_script(R"script(status_file=$1; shift; set -m; exec 3<&0
sh -c 'status_file=$1; shift; job=$$
{ while kill -0 "$job" 2>/dev/null; do sleep 0.01; done
"$@" 0<&3 >/dev/null; echo "$?" >"$status_file"; } &' sh "$status_file" "$@" & wait $!
until [ -s "$status_file" ]; do sleep 0.01; done; printf '<status %s>' "$(cat "$status_file")")script",
				    {directory.path + "/status"});
	launch.input = StreamKind::terminal;
	launch.output = StreamKind::terminal;
	Child child;
	start(child, shell, launch);
	ASSERT_TRUE(wait_for_exit(child)) << "still waiting in an orphaned group: " << child.out;
	EXPECT_TRUE(child.out.ends_with("<status 0>")) << child.out;
}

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
	Child child;
	ASSERT_TRUE(start_until_ready(child, launch)) << child.out;
	EXPECT_TRUE(still_running_after(child, settle));
	child.terminal.reset();
	ASSERT_TRUE(wait_for_exit(child)) << "the program still waits on a terminal that hung up";
	EXPECT_EQ(read_file(status_path), "0\n");
}

} // namespace
