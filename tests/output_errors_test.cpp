// Tests of an output that fails or cannot take the page yet: the error
// line, the signals of a reader that has gone and of the file-size limit,
// a full non-blocking output or error, and a close that fails.
#include "harness.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

namespace
{
using namespace std::chrono_literals;

struct Failure {
	const char *name;
	StreamKind output;
	int error;
};

class WriteError : public ::testing::TestWithParam<Failure>
{
};

TEST_P(WriteError, IsReportedOnceThenTheProgramWaitsAndFails)
{
	const Failure &failure = GetParam();
	if (const std::string why = why_unavailable(failure.output); !why.empty())
		SKIP_FOR(why);
	Child child;
	start_program(child, {.output = failure.output});
	ASSERT_TRUE(read_until(
	    child, [](const Child &c) { return c.err.find('\n') != std::string::npos; }));
	EXPECT_TRUE(still_running_after(child, settle)) << "did not wait";
	EXPECT_TRUE(is_error_line(child.err, failure.error));
	ASSERT_TRUE(send(child, "k"));
	ASSERT_TRUE(wait_for_exit(child));
	EXPECT_EQ(child.status, 1);
	EXPECT_TRUE(is_error_line(child.err, failure.error));
}

INSTANTIATE_TEST_SUITE_P(Outputs, WriteError,
			 ::testing::Values(Failure{"FullDevice", StreamKind::full, ENOSPC},
					   Failure{"ClosedOutput", StreamKind::closed, EBADF}),
			 by_name);

// An output that cannot take the page, the signal that its failed write
// raises, and the error that the write reports where the signal is ignored.
struct Ending {
	const char *name;
	// Shell commands that set the program's limits first.
	const char *setup;
	// What standard output is: a pipe or a stream socket without a reader, or a file.
	StreamKind output;
	int signal;
	// The signal's name for trap.
	const char *signal_name;
	int error;
};

// Each ending, with the signal at its default and ignored.
using EndingAndIgnored = std::tuple<Ending, bool>;

class OutputThatCannotTakeThePage : public ::testing::TestWithParam<EndingAndIgnored>
{
};

// A reader that has gone, of a pipe or a stream socket, ends the program by
// the broken-pipe signal, and a page past the file-size limit by the
// file-size signal, as with other tools.  Started with the signal ignored,
// the program gets a failed write instead, which it reports.
TEST_P(OutputThatCannotTakeThePage, EndsByTheSignalOrReportsTheFailedWrite)
{
	const auto &[ending, ignored] = GetParam();
	std::string setup = ending.setup;
	if (ignored)
		setup +=
		    std::string(setup.empty() ? "" : " ") + "trap '' " + ending.signal_name + ";";
	const TemporaryDirectory directory;
	Launch launch = with_script(setup + R"( exec "$@")");
	launch.input = StreamKind::null;
	launch.output = ending.output;
	Ends socket;
	if (ending.output == StreamKind::file) {
		launch.output = file_at(directory.path + "/page.txt");
	} else if (ending.output == StreamKind::stream_socket) {
		socket = make_ends(StreamKind::stream_socket, {});
		socket.reader.reset();
		launch.output = given(socket.writer.get());
	}
	Child child;
	run(child, shell, launch);
	socket.writer.reset();
	if (!ignored) {
		EXPECT_EQ(child.status, 128 + ending.signal);
		EXPECT_EQ(child.err, "");
	} else {
		EXPECT_EQ(child.status, 1);
		EXPECT_TRUE(is_error_line(child.err, ending.error));
	}
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputThatCannotTakeThePage,
    ::testing::Combine(::testing::Values(Ending{"PipeWithoutReader", "", StreamKind::broken_pipe,
						SIGPIPE, "PIPE", EPIPE},
					 Ending{"SocketWithoutReader", "",
						StreamKind::stream_socket, SIGPIPE, "PIPE", EPIPE},
					 Ending{"FileSizeLimit", "ulimit -f 0;", StreamKind::file,
						SIGXFSZ, "XFSZ", EFBIG}),
		       ::testing::Bool()),
    [](const auto &test) {
	    return std::string(std::get<0>(test.param).name) +
		   (std::get<1>(test.param) ? "SignalIgnored" : "");
    });

class FullOutput : public ::testing::TestWithParam<Descriptors>
{
};

// A non-blocking output that is full is waited on, not taken for a failed
// write, even where the program may hold no descriptor at all: the whole
// page follows what filled the pipe once a reader drains it.
TEST_P(FullOutput, GetsTheWholePageOnceDrained)
{
	const bool forbidden = GetParam() == Descriptors::none;
	const std::time_t before = precise_second();
	Child child;
	Launch launch{.input = StreamKind::null, .output = StreamKind::nonblocking_pipe};
	if (forbidden)
		launch.environment = no_leak_check;
	start_program(child, launch);
	ASSERT_GT(child.filler, 0U);
	// The program meets the full pipe, before its limit is lowered.
	std::this_thread::sleep_for(settle);
	if (const std::string reason = limit_descriptors(child, GetParam()); !reason.empty())
		SKIP_FOR(reason);
	// The reader takes a block at a time, slowly.
	for (int slice = 0; slice < 1000 && read_some(child, 20ms); ++slice)
		std::this_thread::sleep_for(5ms);
	ASSERT_TRUE(wait_for_exit(child));
	const std::time_t after = precise_second();
	EXPECT_EQ(child.status, 0);
	EXPECT_EQ(child.err, "");
	ASSERT_GE(child.out.size(), child.filler);
	EXPECT_EQ(child.out.find_first_not_of('.'), child.filler);
	const std::string_view page = std::string_view(child.out).substr(child.filler);
	EXPECT_EQ(blanks(page), 500U);
	EXPECT_TRUE(is_page_of_a_second(page, before, after));
}

INSTANTIATE_TEST_SUITE_P(DescriptorLimits, FullOutput, ::testing::ValuesIn(descriptor_limits),
			 by_name);

// The report of a failed write goes to a standard error that is
// non-blocking and full, as the page's output may be: the program waits
// until it can write, and the line arrives whole once a reader drains it.
TEST(Program, NonBlockingFullErrorGetsTheWholeErrorLineOnceDrained)
{
	if (const std::string why = why_unavailable(StreamKind::full); !why.empty())
		SKIP_FOR(why);
	Child child;
	start_program(child, {.output = StreamKind::full, .error = StreamKind::nonblocking_pipe});
	ASSERT_GT(child.error_filler, 0U);
	std::this_thread::sleep_for(100ms);
	const bool reported = read_until(child, [](const Child &c) {
		return c.err.find('\n', c.error_filler) != std::string::npos;
	});
	ASSERT_TRUE(send(child, "k"));
	ASSERT_TRUE(wait_for_exit(child));
	ASSERT_TRUE(reported) << "the error line did not come";
	EXPECT_EQ(child.status, 1);
	EXPECT_TRUE(is_error_line(std::string_view(child.err).substr(child.error_filler), ENOSPC));
}

struct CloseFailure {
	const char *name;
	bool by_tracer;
};

class FailedClose : public NativeOnly<::testing::TestWithParam<CloseFailure>>
{
};

// Some file systems report a failed write only when the file is closed: the
// program closes its output at the end and reports that failure as any
// other.  A close that fails comes from a library loaded into a dynamic
// program, or, for a static one, from a tracer that makes every close fail.
TEST_P(FailedClose, IsReportedAsAWriteError)
{
	Child child;
	if (GetParam().by_tracer) {
		SKIP_UNLESS_BUILT_FOR(
		    program_is_static,
		    "the loader of a dynamic program fails on a close that fails; "
		    "the interposed close tests this program");
		if (const std::string why = why_tracing_cannot_run(); !why.empty())
			SKIP_FOR(why);
		start_traced(child, "/dev/null",
			     {"-e", "trace=close", "-e", "inject=close:error=EIO"},
			     {.input = StreamKind::null});
	} else {
		SKIP_UNLESS_BUILT_FOR(
		    !program_is_static,
		    "the program is linked statically: no library can replace its "
		    "close");
		// The sanitizers' run-time library would otherwise insist on
		// being loaded first.
		start_program(child, {.environment =
					  std::vector<std::string>{
					      std::string("LD_PRELOAD=") + failing_close_path,
					      "ASAN_OPTIONS=verify_asan_link_order=0"},
				      .input = StreamKind::null});
	}
	ASSERT_TRUE(wait_for_exit(child));
	EXPECT_EQ(child.status, 1);
	EXPECT_TRUE(is_error_line(child.err, EIO));
	EXPECT_TRUE(holds_whole_page(child));
}

INSTANTIATE_TEST_SUITE_P(Closes, FailedClose,
			 ::testing::Values(CloseFailure{"InterposedClose", false},
					   CloseFailure{"InjectedByTracer", true}),
			 by_name);

} // namespace
