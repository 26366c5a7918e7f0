// The one table of the stream kinds: each kind's name, maker of its ends, why a system may lack it.
#include "stream_kinds.hpp"

#include "linux_only.hpp"
#include "terminal.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ostream>
#include <string_view>

namespace
{

// pipe2 and SOCK_CLOEXEC would set the flag at once, but POSIX has them
// only from its 2024 edition; the tests start children from one thread.
Ends pair_of(int (&fds)[2])
{
	// The reader must be the first number: pipe puts its read end there and its write end second.
	// A socket pair's two ends are alike, so there the order is only a convention.
	Ends ends{Descriptor(fds[0]), Descriptor(fds[1])};
	close_at_exec(ends.reader.get());
	close_at_exec(ends.writer.get());
	return ends;
}

Ends make_pipe(const std::string & /*directory*/)
{
	int fds[2] = {-1, -1};
	if (pipe(fds) == -1)
		fail("pipe");
	return pair_of(fds);
}

Ends make_nonblocking_pipe(const std::string &directory)
{
	Ends ends = make_pipe(directory);
	// Each end of a pipe has its own status flags, so the writer goes on blocking when the pipe is
	// full.
	make_nonblocking(ends.reader.get());
	return ends;
}

Ends make_packet_pipe_or_fail(const std::string & /*directory*/)
{
	Ends ends;
	if (const std::string why = make_packet_pipe(ends); !why.empty()) {
		// The reason comes back as text, so errno is given a definite value before fail, whatever
		// the call left in it.
		errno = ENOTSUP;
		fail(why);
	}
	return ends;
}

Ends make_fifo(const std::string &directory)
{
	const std::string path = directory + "/fifo";
	if (mkfifo(path.c_str(), 0600) == -1)
		fail("mkfifo " + path);
	Ends ends;
	// The order matters within one thread: a read-only open with O_NONBLOCK returns at once though
	// no writer exists, and the blocking write-only open then finds its reader. The other way
	// round, the writer's open would wait for a reader that never comes.
	ends.reader = open_or_fail(path, O_RDONLY | O_NONBLOCK);
	ends.writer = open_or_fail(path, O_WRONLY);
	make_blocking(ends.reader.get());
	// Only the name goes; the two open descriptors keep the FIFO itself alive. A name left behind
	// would make the next mkfifo in this directory fail with EEXIST.
	if (unlink(path.c_str()) == -1)
		fail("unlink " + path);
	return ends;
}

Ends make_socket_pair(int type)
{
	int fds[2] = {-1, -1};
	if (socketpair(AF_UNIX, type, 0, fds) == -1)
		fail("socketpair");
	return pair_of(fds);
}

Ends make_stream_socket(const std::string & /*directory*/)
{
	return make_socket_pair(SOCK_STREAM);
}

Ends make_nonblocking_stream_socket(const std::string & /*directory*/)
{
	Ends ends = make_socket_pair(SOCK_STREAM);
	make_nonblocking(ends.reader.get());
	return ends;
}

// A loopback TCP connection: the reader is the accepted end.
Ends make_tcp_connection(const std::string & /*directory*/)
{
	const Descriptor listener(socket(AF_INET, SOCK_STREAM, 0));
	if (!listener.is_open())
		fail("socket AF_INET");
	// The port stays 0, which asks bind for any free one; getsockname then writes the port chosen
	// back into address, where connect finds it.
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
	// One thread can connect before it accepts, because the system completes the connection in the
	// listener's queue, for which a backlog of 1 is enough.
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

Ends make_low_water_stream_socket(const std::string & /*directory*/)
{
	Ends ends = make_socket_pair(SOCK_STREAM);
	// The mark governs receiving, so it goes on the reader. With 99 bytes queued and the writer
	// still open, a blocking read waits on; the 100th byte lets it return.
	set_low_water_mark(ends.reader.get(), low_water_mark);
	return ends;
}

Ends make_low_water_tcp_socket(const std::string &directory)
{
	Ends ends = make_tcp_connection(directory);
	set_low_water_mark(ends.reader.get(), low_water_mark);
	return ends;
}

Ends make_datagram_socket(const std::string & /*directory*/)
{
	return make_socket_pair(SOCK_DGRAM);
}

Ends make_sequenced_packet_socket(const std::string & /*directory*/)
{
	return make_socket_pair(SOCK_SEQPACKET);
}

Ends make_terminal_controller(const std::string & /*directory*/)
{
	std::string path;
	Ends ends;
	// This call fills path, so it must come before the open below. O_NOCTTY there keeps the
	// terminal from becoming the caller's own controlling terminal.
	ends.reader = open_terminal(path);
	ends.writer = open_or_fail(path, O_RDWR | O_NOCTTY);
	return ends;
}

Ends make_file(const std::string &directory)
{
	const std::string path = directory + "/input";
	Ends ends;
	// The writer comes first because its O_CREAT makes the file that the reader then opens. Two
	// separate opens give two offsets, so writing does not move the place where the reader starts;
	// a duplicated descriptor would share one.
	ends.writer = open_or_fail(path, O_RDWR | O_CREAT);
	ends.reader = open_or_fail(path, O_RDONLY);
	ends.path = path;
	return ends;
}

std::string why_no_packet_pipe()
{
	// Tries the real thing: the pipe made here serves only to learn whether it can be made.
	Ends ends;
	return make_packet_pipe(ends);
}

std::string why_no_full_device()
{
	return has_full_device() ? std::string() : std::string("this system has no /dev/full");
}

// A kind that the caller cannot make two ends of has no maker; one that
// every system has, no reason.
struct KindRow {
	StreamKind kind;
	std::string_view name;
	// Where this is null, make_ends refuses the kind with EINVAL.
	Ends (*make)(const std::string &directory);
	// Called anew for each question; no answer is kept.
	std::string (*why_unavailable)();
};

// Rows are found by kind, so their order is free, but a new kind needs a row and a larger size. A
// size larger than the rows given would add zeroed rows whose kind is pipe; the search stops at
// the real pipe row before them.
constexpr std::array<KindRow, 19> kinds{{
    {StreamKind::pipe, "Pipe", make_pipe, nullptr},
    {StreamKind::nonblocking_pipe, "NonBlockingPipe", make_nonblocking_pipe, nullptr},
    {StreamKind::packet_pipe, "PipeInPacketMode", make_packet_pipe_or_fail, why_no_packet_pipe},
    {StreamKind::fifo, "Fifo", make_fifo, nullptr},
    {StreamKind::stream_socket, "StreamSocket", make_stream_socket, nullptr},
    {StreamKind::nonblocking_stream_socket, "NonBlockingStreamSocket",
     make_nonblocking_stream_socket, nullptr},
    {StreamKind::tcp_socket, "TcpSocket", make_tcp_connection, nullptr},
    {StreamKind::low_water_stream_socket, "LowWaterStreamSocket", make_low_water_stream_socket,
     nullptr},
    {StreamKind::low_water_tcp_socket, "LowWaterTcpSocket", make_low_water_tcp_socket, nullptr},
    {StreamKind::datagram_socket, "DatagramSocket", make_datagram_socket, nullptr},
    {StreamKind::sequenced_packet_socket, "SequencedPacketSocket", make_sequenced_packet_socket,
     nullptr},
    {StreamKind::file, "File", make_file, nullptr},
    {StreamKind::null, "Null", nullptr, nullptr},
    {StreamKind::full, "FullDevice", nullptr, why_no_full_device},
    {StreamKind::closed, "Closed", nullptr, nullptr},
    {StreamKind::broken_pipe, "BrokenPipe", nullptr, nullptr},
    {StreamKind::terminal, "Terminal", nullptr, why_no_terminal},
    {StreamKind::terminal_controller, "TerminalController", make_terminal_controller,
     why_no_terminal},
    {StreamKind::given, "Given", nullptr, nullptr},
}};

// The pointer leads into the constant table, so it stays valid for the whole run; it is null for a
// kind without a row.
const KindRow *row_of(StreamKind kind)
{
	const auto *const found = std::find_if(
	    kinds.begin(), kinds.end(), [kind](const KindRow &row) { return row.kind == kind; });
	return found == kinds.end() ? nullptr : found;
}

} // namespace

std::string name_of(StreamKind kind)
{
	const KindRow *const row = row_of(kind);
	return row == nullptr ? "Unnamed" : std::string(row->name);
}

std::ostream &operator<<(std::ostream &out, StreamKind kind)
{
	return out << name_of(kind);
}

std::string why_unavailable(StreamKind kind)
{
	const KindRow *const row = row_of(kind);
	// An empty answer does not promise that make_ends works: StreamKind::null gives no reason
	// here, yet has no maker.
	return row == nullptr || row->why_unavailable == nullptr ? std::string()
								 : row->why_unavailable();
}

Ends make_ends(StreamKind kind, const std::string &directory)
{
	const KindRow *const row = row_of(kind);
	// Availability is not asked here; on a system without packet mode, the maker itself fails with
	// ENOTSUP.
	if (row == nullptr || row->make == nullptr) {
		errno = EINVAL;
		fail("make_ends: no two ends for " + name_of(kind));
	}
	return row->make(directory);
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

bool has_full_device()
{
	struct stat status {
	};
	// The type counts as well as the name: an ordinary file at that path would accept writes
	// instead of refusing them.
	return stat("/dev/full", &status) == 0 && S_ISCHR(status.st_mode);
}

Stream file_at(std::string path)
{
	return {StreamKind::file, std::move(path), -1};
}

Stream given(int fd)
{
	return {StreamKind::given, {}, fd};
}
