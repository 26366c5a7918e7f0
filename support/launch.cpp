// Starting, feeding and reading a program as a child process, with POSIX calls alone.
// The pseudo-terminal's calls are among the X/Open System Interfaces of
// POSIX's 2008 edition, which a system declares only when asked.
#ifndef _XOPEN_SOURCE
#define _XOPEN_SOURCE 700 // NOLINT(bugprone-reserved-identifier)
#endif

#include "child_process.hpp"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <system_error>

// POSIX requires no header to declare it; glibc's does, which the check
// of redundant declarations would take for a mistake.
extern char **environ; // NOLINT(readability-redundant-declaration)

Descriptor &Descriptor::operator=(Descriptor &&other) noexcept
{
	if (this != &other)
		reset(other.release());
	return *this;
}

void Descriptor::reset(int fd) noexcept
{
	if (fd_ != -1)
		close(fd_);
	fd_ = fd;
}

int Descriptor::release() noexcept
{
	const int fd = fd_;
	fd_ = -1;
	return fd;
}

void fail(const std::string &what)
{
	throw std::system_error(errno, std::generic_category(), what);
}

namespace
{

struct KindName {
	StreamKind kind;
	const char *name;
};

constexpr std::array<KindName, 19> kind_names{{
    {StreamKind::pipe, "Pipe"},
    {StreamKind::nonblocking_pipe, "NonBlockingPipe"},
    {StreamKind::packet_pipe, "PipeInPacketMode"},
    {StreamKind::fifo, "Fifo"},
    {StreamKind::stream_socket, "StreamSocket"},
    {StreamKind::nonblocking_stream_socket, "NonBlockingStreamSocket"},
    {StreamKind::tcp_socket, "TcpSocket"},
    {StreamKind::low_water_stream_socket, "LowWaterStreamSocket"},
    {StreamKind::low_water_tcp_socket, "LowWaterTcpSocket"},
    {StreamKind::datagram_socket, "DatagramSocket"},
    {StreamKind::sequenced_packet_socket, "SequencedPacketSocket"},
    {StreamKind::file, "File"},
    {StreamKind::null, "Null"},
    {StreamKind::full, "FullDevice"},
    {StreamKind::closed, "Closed"},
    {StreamKind::broken_pipe, "BrokenPipe"},
    {StreamKind::terminal, "Terminal"},
    {StreamKind::terminal_controller, "TerminalController"},
    {StreamKind::given, "Given"},
}};

// A test runner may start with a standard stream closed; a pipe must not
// then take its number and be mistaken for it.
void open_missing_standard_streams()
{
	for (int fd = 0; fd <= 2; ++fd)
		if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) == -1)
			fail("open /dev/null");
}

void close_at_exec(int fd)
{
	if (fcntl(fd, F_SETFD, FD_CLOEXEC) == -1)
		fail("fcntl FD_CLOEXEC");
}

void make_nonblocking(int fd)
{
	const int flags = fcntl(fd, F_GETFL);
	if (flags == -1 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) == -1)
		fail("fcntl O_NONBLOCK");
}

void make_blocking(int fd)
{
	const int flags = fcntl(fd, F_GETFL);
	if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
		fail("fcntl ~O_NONBLOCK");
}

// pipe2 and SOCK_CLOEXEC would set the flag at once, but POSIX has them
// only from its 2024 edition; the tests start children from one thread.
Ends pair_of(int (&fds)[2])
{
	Ends ends{Descriptor(fds[0]), Descriptor(fds[1])};
	close_at_exec(ends.reader.get());
	close_at_exec(ends.writer.get());
	return ends;
}

Ends make_pipe()
{
	int fds[2] = {-1, -1};
	if (pipe(fds) == -1)
		fail("pipe");
	return pair_of(fds);
}

Ends make_socket_pair(int type)
{
	int fds[2] = {-1, -1};
	if (socketpair(AF_UNIX, type, 0, fds) == -1)
		fail("socketpair");
	return pair_of(fds);
}

// A loopback TCP connection: the reader is the accepted end.
Ends make_tcp_connection()
{
	const Descriptor listener(socket(AF_INET, SOCK_STREAM, 0));
	if (!listener.is_open())
		fail("socket AF_INET");
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof address;
	if (bind(listener.get(), reinterpret_cast<sockaddr *>(&address), sizeof address) == -1 ||
	    listen(listener.get(), 1) == -1 ||
	    getsockname(listener.get(), reinterpret_cast<sockaddr *>(&address), &length) == -1)
		fail("listen on loopback");
	Ends ends;
	ends.writer.reset(socket(AF_INET, SOCK_STREAM, 0));
	if (!ends.writer.is_open() ||
	    connect(ends.writer.get(), reinterpret_cast<sockaddr *>(&address), sizeof address) ==
		-1)
		fail("connect to loopback");
	ends.reader.reset(accept(listener.get(), nullptr, nullptr));
	if (!ends.reader.is_open())
		fail("accept on loopback");
	close_at_exec(ends.reader.get());
	close_at_exec(ends.writer.get());
	return ends;
}

Ends with_low_water_mark(Ends ends)
{
	set_low_water_mark(ends.reader.get(), low_water_mark);
	return ends;
}

Descriptor open_or_fail(const std::string &path, int flags)
{
	Descriptor fd(open(path.c_str(), flags | O_CLOEXEC, 0600));
	if (!fd.is_open())
		fail("open " + path);
	return fd;
}

// Writes to a non-blocking pipe until it takes no more; returns how much.
std::size_t fill(int fd)
{
	const std::string block(4096, '.');
	std::size_t total = 0;
	for (;;) {
		const ssize_t n = write(fd, block.data(), block.size());
		if (n > 0) {
			total += static_cast<std::size_t>(n);
			continue;
		}
		if (errno == EAGAIN || errno == EWOULDBLOCK)
			return total;
		if (errno != EINTR)
			fail("fill pipe");
	}
}

std::vector<char *> pointers(std::vector<std::string> &strings)
{
	std::vector<char *> result;
	result.reserve(strings.size() + 1);
	std::transform(strings.begin(), strings.end(), std::back_inserter(result),
		       [](std::string &string) { return string.data(); });
	result.push_back(nullptr);
	return result;
}

// Opens a new pseudo-terminal; returns its controlling side and the path of
// the side that the child takes as its terminal.
Descriptor open_terminal(std::string &path)
{
	Descriptor controller(posix_openpt(O_RDWR | O_NOCTTY));
	if (!controller.is_open())
		fail("posix_openpt");
	close_at_exec(controller.get());
	const char *name = nullptr;
	if (grantpt(controller.get()) == -1 || unlockpt(controller.get()) == -1 ||
	    (name = ptsname(controller.get())) == nullptr)
		fail("pseudo-terminal");
	path = name;
	return controller;
}

// Runs in the child between fork and exec: a new session whose controlling
// terminal is the one at path, on all three standard streams.
void take_terminal(const char *path)
{
	if (setsid() == -1)
		_exit(126);
	const int fd = open(path, O_RDWR);
	if (fd == -1)
		_exit(126);
#ifdef TIOCSCTTY
	ioctl(fd, TIOCSCTTY, 0);
#endif
	for (int target = 0; target <= 2; ++target)
		dup2(fd, target);
	if (fd > 2)
		close(fd);
}

// The arguments and environment of an exec, kept alive while it needs them.
struct Exec {
	std::vector<std::string> argument_strings;
	std::vector<std::string> environment_strings;
	std::vector<char *> argv;
	std::vector<char *> envp;
	char **env;

	Exec(const std::string &path, const Launch &launch)
	    : argument_strings{path},
	      environment_strings(launch.environment.value_or(std::vector<std::string>{}))
	{
		argument_strings.insert(argument_strings.end(), launch.arguments.begin(),
					launch.arguments.end());
		argv = pointers(argument_strings);
		envp = pointers(environment_strings);
		env = launch.environment ? envp.data() : environ;
	}
};

void start_on_terminal(Child &child, const std::string &path, const Launch &launch)
{
	Exec exec(path, launch);
	std::string terminal_path;
	child.terminal = open_terminal(terminal_path);
	const pid_t pid = fork();
	if (pid == -1)
		fail("fork");
	if (pid == 0) {
		take_terminal(terminal_path.c_str());
		signal(SIGPIPE, SIG_DFL);
		execve(path.c_str(), exec.argv.data(), exec.env);
		_exit(127);
	}
	child.pid = pid;
}

// What posix_spawn does to the child's descriptors, and the ends it keeps
// open until the child has started.
class Actions
{
      public:
	Actions()
	{
		if (const int error = posix_spawn_file_actions_init(&actions_); error != 0)
			throw std::system_error(error, std::generic_category(),
						"posix_spawn_file_actions_init");
	}
	Actions(const Actions &) = delete;
	Actions &operator=(const Actions &) = delete;
	Actions(Actions &&) = delete;
	Actions &operator=(Actions &&) = delete;
	~Actions() { posix_spawn_file_actions_destroy(&actions_); }

	posix_spawn_file_actions_t *get() { return &actions_; }

	// Makes stream the child's descriptor target; returns the test's end.
	Descriptor take(const Stream &stream, int target, std::size_t &filler)
	{
		const bool is_input = target == 0;
		switch (stream.kind) {
		case StreamKind::closed:
			check(posix_spawn_file_actions_addclose(&actions_, target));
			return {};
		case StreamKind::null:
		case StreamKind::full:
		case StreamKind::file: {
			const std::string &name = stream.kind == StreamKind::null   ? null_path
						  : stream.kind == StreamKind::full ? full_path
										    : stream.path;
			const int flags = is_input ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
			check(posix_spawn_file_actions_addopen(&actions_, target, name.c_str(),
							       flags, 0644));
			return {};
		}
		case StreamKind::given:
			check(
			    posix_spawn_file_actions_adddup2(&actions_, stream.descriptor, target));
			return {};
		case StreamKind::terminal:
			throw std::logic_error("a terminal is not started by posix_spawn");
		default:
			break;
		}
		Ends ends = make_ends(
		    stream.kind == StreamKind::broken_pipe ? StreamKind::pipe : stream.kind, {});
		Descriptor program_end = std::move(is_input ? ends.reader : ends.writer);
		Descriptor test_end = std::move(is_input ? ends.writer : ends.reader);
		if (!is_input && stream.kind == StreamKind::nonblocking_pipe) {
			make_nonblocking(program_end.get());
			filler = fill(program_end.get());
		}
		// Closing the only reader before the child exists leaves no race.
		if (stream.kind == StreamKind::broken_pipe)
			test_end.reset();
		check(posix_spawn_file_actions_adddup2(&actions_, program_end.get(), target));
		kept_.push_back(std::move(program_end));
		return test_end;
	}

      private:
	static void check(int error)
	{
		if (error != 0)
			throw std::system_error(error, std::generic_category(),
						"posix_spawn_file_actions");
	}

	inline static const std::string null_path = "/dev/null";
	inline static const std::string full_path = "/dev/full";
	posix_spawn_file_actions_t actions_{};
	std::vector<Descriptor> kept_;
};

void spawn(Child &child, const std::string &path, const Launch &launch)
{
	Exec exec(path, launch);
	Actions actions;
	child.input = actions.take(launch.input, 0, child.filler);
	child.output = actions.take(launch.output, 1, child.filler);
	child.error = actions.take(launch.error, 2, child.error_filler);

	posix_spawnattr_t attributes{};
	if (const int error = posix_spawnattr_init(&attributes); error != 0)
		throw std::system_error(error, std::generic_category(), "posix_spawnattr_init");
	// The tests ignore the broken-pipe signal; the program gets the default.
	sigset_t defaults{};
	sigemptyset(&defaults);
	sigaddset(&defaults, SIGPIPE);
	int error = posix_spawnattr_setsigdefault(&attributes, &defaults);
	if (error == 0)
		error = posix_spawnattr_setpgroup(&attributes, 0);
	if (error == 0)
		error = posix_spawnattr_setflags(
		    &attributes, static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP));
	pid_t pid = -1;
	if (error == 0)
		error = posix_spawn(&pid, path.c_str(), actions.get(), &attributes,
				    exec.argv.data(), exec.env);
	posix_spawnattr_destroy(&attributes);
	if (error != 0)
		throw std::system_error(error, std::generic_category(), "posix_spawn " + path);
	child.pid = pid;
}

void record_status(Child &child, int status)
{
	child.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::chrono::microseconds processor_time_of(const rusage &usage)
{
	using std::chrono::microseconds;
	using std::chrono::seconds;
	return seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
	       microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// The processor time of the children that the tests have waited for grows
// by the child's own at this wait, the tests' one wait between the two
// readings.
bool reap(Child &child)
{
	if (child.status)
		return true;
	int status = 0;
	rusage before{};
	getrusage(RUSAGE_CHILDREN, &before);
	if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
		rusage after{};
		getrusage(RUSAGE_CHILDREN, &after);
		record_status(child, status);
		child.processor_time = processor_time_of(after) - processor_time_of(before);
		child.run_time = std::chrono::duration_cast<std::chrono::microseconds>(
		    std::chrono::steady_clock::now() - child.started);
	}
	return child.status.has_value();
}

// std::this_thread would take in the C++ library's threads, which glibc
// declares only beyond POSIX.
void pause_for(std::chrono::milliseconds span)
{
	const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
	timespec left{static_cast<time_t>(seconds.count()),
		      static_cast<long>(std::chrono::nanoseconds(span - seconds).count())};
	while (nanosleep(&left, &left) == -1 && errno == EINTR) {
	}
}

void remove_tree(const std::string &path)
{
	if (DIR *directory = opendir(path.c_str())) {
		while (const dirent *entry = readdir(directory)) {
			const std::string name = entry->d_name;
			if (name != "." && name != "..") {
				std::string inner = path;
				inner += '/';
				inner += name;
				remove_tree(inner);
			}
		}
		closedir(directory);
		rmdir(path.c_str());
	} else {
		unlink(path.c_str());
	}
}

} // namespace

std::string name_of(StreamKind kind)
{
	const auto *const found =
	    std::find_if(kind_names.begin(), kind_names.end(),
			 [kind](const KindName &k) { return k.kind == kind; });
	return found == kind_names.end() ? "Unnamed" : found->name;
}

std::ostream &operator<<(std::ostream &out, StreamKind kind)
{
	return out << name_of(kind);
}

std::string why_unavailable(StreamKind kind)
{
	if (kind == StreamKind::packet_pipe) {
		Ends ends;
		return make_packet_pipe(ends);
	}
	if (kind == StreamKind::full && !has_full_device())
		return "this system has no /dev/full";
	if (kind == StreamKind::terminal || kind == StreamKind::terminal_controller)
		return why_no_terminal();
	return {};
}

Ends make_ends(StreamKind kind, const std::string &directory)
{
	switch (kind) {
	case StreamKind::pipe:
		return make_pipe();
	case StreamKind::nonblocking_pipe: {
		Ends ends = make_pipe();
		make_nonblocking(ends.reader.get());
		return ends;
	}
	case StreamKind::packet_pipe: {
		Ends ends;
		if (const std::string why = make_packet_pipe(ends); !why.empty()) {
			errno = ENOTSUP;
			fail(why);
		}
		return ends;
	}
	case StreamKind::fifo: {
		const std::string path = directory + "/fifo";
		if (mkfifo(path.c_str(), 0600) == -1)
			fail("mkfifo " + path);
		Ends ends;
		ends.reader = open_or_fail(path, O_RDONLY | O_NONBLOCK);
		ends.writer = open_or_fail(path, O_WRONLY);
		make_blocking(ends.reader.get());
		if (unlink(path.c_str()) == -1)
			fail("unlink " + path);
		return ends;
	}
	case StreamKind::stream_socket:
		return make_socket_pair(SOCK_STREAM);
	case StreamKind::nonblocking_stream_socket: {
		Ends ends = make_socket_pair(SOCK_STREAM);
		make_nonblocking(ends.reader.get());
		return ends;
	}
	case StreamKind::tcp_socket:
		return make_tcp_connection();
	case StreamKind::low_water_stream_socket:
		return with_low_water_mark(make_socket_pair(SOCK_STREAM));
	case StreamKind::low_water_tcp_socket:
		return with_low_water_mark(make_tcp_connection());
	case StreamKind::datagram_socket:
		return make_socket_pair(SOCK_DGRAM);
	case StreamKind::sequenced_packet_socket:
		return make_socket_pair(SOCK_SEQPACKET);
	case StreamKind::terminal_controller: {
		std::string path;
		Ends ends;
		ends.reader = open_terminal(path);
		ends.writer = open_or_fail(path, O_RDWR | O_NOCTTY);
		return ends;
	}
	case StreamKind::file: {
		const std::string path = directory + "/input";
		Ends ends;
		ends.writer = open_or_fail(path, O_RDWR | O_CREAT);
		ends.reader = open_or_fail(path, O_RDONLY);
		ends.path = path;
		return ends;
	}
	default:
		errno = EINVAL;
		fail("make_ends: no two ends for " + name_of(kind));
	}
}

int low_water_mark_of(int fd)
{
	int mark = 0;
	socklen_t length = sizeof mark;
	if (getsockopt(fd, SOL_SOCKET, SO_RCVLOWAT, &mark, &length) == -1)
		fail("getsockopt SO_RCVLOWAT");
	return mark;
}

void set_low_water_mark(int fd, int mark)
{
	if (setsockopt(fd, SOL_SOCKET, SO_RCVLOWAT, &mark, sizeof mark) == -1)
		fail("setsockopt SO_RCVLOWAT");
}

Stream file_at(std::string path)
{
	return {StreamKind::file, std::move(path), -1};
}

Stream given(int fd)
{
	return {StreamKind::given, {}, fd};
}

Child::~Child()
{
	// The whole group: a shell's program as well as the shell.
	if (pid > 0) {
		kill(-pid, SIGKILL);
		if (!status)
			waitpid(pid, nullptr, 0);
	}
}

std::string temporary_parent()
{
	const char *const base = std::getenv("TMPDIR");
	return base != nullptr && *base != '\0' ? base : "/tmp";
}

TemporaryDirectory::TemporaryDirectory(const std::string &parent)
{
	std::string pattern = parent + "/wordpage-XXXXXX";
	if (mkdtemp(pattern.data()) == nullptr)
		fail("mkdtemp in " + parent);
	path = pattern;
}

TemporaryDirectory::~TemporaryDirectory()
{
	remove_tree(path);
}

std::string read_file(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const std::string &path, std::string_view content)
{
	std::ofstream out(path, std::ios::binary);
	out.write(content.data(), static_cast<std::streamsize>(content.size()));
	if (!out.flush()) {
		errno = EIO;
		fail("write " + path);
	}
}

// A system without the devices, as a container without /dev/pts, fails
// to open one with ENODEV or ENOENT, or names a side that is not there.
std::string why_no_terminal()
{
	const Descriptor controller(posix_openpt(O_RDWR | O_NOCTTY));
	if (!controller.is_open()) {
		if (errno == ENODEV || errno == ENOENT)
			return std::string(
				   "this system has no pseudo-terminal device: posix_openpt: ") +
			       std::generic_category().message(errno);
		fail("posix_openpt");
	}
	const char *name = nullptr;
	if (grantpt(controller.get()) == -1 || unlockpt(controller.get()) == -1 ||
	    (name = ptsname(controller.get())) == nullptr)
		fail("pseudo-terminal");
	struct stat status {
	};
	if (stat(name, &status) == -1)
		return std::string("this system has no pseudo-terminal device: ") + name + ": " +
		       std::generic_category().message(errno);
	return {};
}

void start(Child &child, const std::string &path, const Launch &launch)
{
	open_missing_standard_streams();
	child.started = std::chrono::steady_clock::now();
	// Writing to a child that has ended must fail, not end the tests.
	signal(SIGPIPE, SIG_IGN);
	if (launch.input.kind == StreamKind::terminal || launch.output.kind == StreamKind::terminal)
		start_on_terminal(child, path, launch);
	else
		spawn(child, path, launch);
}

bool has_full_device()
{
	struct stat status {
	};
	return stat("/dev/full", &status) == 0 && S_ISCHR(status.st_mode);
}

bool write_whole(int fd, std::string_view bytes)
{
	while (!bytes.empty()) {
		const ssize_t n = write(fd, bytes.data(), bytes.size());
		if (n == -1 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		bytes.remove_prefix(static_cast<std::size_t>(n));
	}
	return true;
}

bool feed(int fd, const std::vector<Chunk> &chunks)
{
	return std::all_of(chunks.begin(), chunks.end(), [fd](const Chunk &chunk) {
		if (!write_whole(fd, chunk.bytes))
			return false;
		pause_for(chunk.pause);
		return true;
	});
}

std::string what_is_left(int fd)
{
	make_nonblocking(fd);
	std::string left;
	std::array<char, 65536> block{};
	for (;;) {
		const ssize_t count = read(fd, block.data(), block.size());
		if (count > 0)
			left.append(block.data(), static_cast<std::size_t>(count));
		else if (count == 0 || errno != EINTR)
			return left;
	}
}

void set_canonical_mode(const Child &child, bool canonical)
{
	termios settings{};
	if (tcgetattr(child.terminal.get(), &settings) == -1)
		fail("tcgetattr");
	if (canonical) {
		settings.c_lflag |= ICANON;
	} else {
		settings.c_lflag &= ~static_cast<tcflag_t>(ICANON);
		settings.c_cc[VMIN] = 0;
		settings.c_cc[VTIME] = 0;
	}
	if (tcsetattr(child.terminal.get(), TCSANOW, &settings) == -1)
		fail("tcsetattr");
}

bool send(const Child &child, std::string_view bytes)
{
	return write_whole(child.terminal.is_open() ? child.terminal.get() : child.input.get(),
			   bytes);
}

void close_input(Child &child)
{
	child.input.reset();
}

bool read_some(Child &child, std::chrono::milliseconds limit)
{
	struct Source {
		Descriptor *fd;
		std::string *into;
	};
	const std::array<Source, 3> all{Source{&child.output, &child.out},
					Source{&child.terminal, &child.out},
					Source{&child.error, &child.err}};
	std::vector<Source> sources;
	std::copy_if(all.begin(), all.end(), std::back_inserter(sources),
		     [](const Source &source) { return source.fd->is_open(); });
	if (sources.empty())
		return false;

	std::vector<pollfd> fds;
	std::transform(sources.begin(), sources.end(), std::back_inserter(fds),
		       [](const Source &source) {
			       return pollfd{source.fd->get(), POLLIN, 0};
		       });
	const int ready =
	    poll(fds.data(), static_cast<nfds_t>(fds.size()), static_cast<int>(limit.count()));
	if (ready == -1 && errno != EINTR)
		fail("poll");
	for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i) {
		if (fds[i].revents == 0)
			continue;
		char buffer[4096];
		const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
		if (n > 0)
			sources[i].into->append(buffer, static_cast<std::size_t>(n));
		else if (n == 0 || errno != EINTR)
			// A terminal reports the end of its last writer as an error.
			sources[i].fd->reset();
	}
	return true;
}

bool wait_for_exit(Child &child, std::chrono::milliseconds limit)
{
	const auto deadline = std::chrono::steady_clock::now() + limit;
	constexpr std::chrono::milliseconds slice{20};
	while (std::chrono::steady_clock::now() < deadline) {
		const bool more = read_some(child, slice);
		if (reap(child) && !more)
			return true;
		if (!more)
			pause_for(std::chrono::milliseconds{1});
	}
	return reap(child);
}

bool still_running_after(Child &child, std::chrono::milliseconds span)
{
	const auto deadline = std::chrono::steady_clock::now() + span;
	while (std::chrono::steady_clock::now() < deadline)
		if (!read_some(child, std::chrono::milliseconds{10}))
			pause_for(std::chrono::milliseconds{10});
	return !reap(child);
}

void run(Child &child, const std::string &path, const Launch &launch)
{
	start(child, path, launch);
	close_input(child);
	wait_for_exit(child);
}
