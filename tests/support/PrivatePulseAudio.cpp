/*
 * Starts a pulseaudio process in a temporary folder and plays generated samples into it as
 * microphone input. Start builds the command line and environment, forks, and polls until the
 * socket answers and the FIFO exists; only then does it point PULSE_SERVER of this process at the
 * server. Feeding needs a running server and uses one thread, which the atomic flag feeding ends
 * and StopFeeding joins. Stop undoes these steps in turn: feeder, process, environment variable,
 * folder. pactl runs as a separate command against the same socket.
 */
#include "support/PrivatePulseAudio.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace vocarix::testing {

namespace {

using Clock = std::chrono::steady_clock;

// The timeout message in Start spells out ten seconds, so change both together.
constexpr auto StartTimeout = std::chrono::seconds(10);
constexpr auto StopTimeout = std::chrono::seconds(5);
// The feeder keeps this far ahead of the clock so that the source never runs dry between writes.
constexpr auto FeedLead = std::chrono::milliseconds(50);

// Returns the first executable match in PATH order, as a shell would; an unset PATH falls back to
// the two usual folders.
std::optional<std::string> FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return std::nullopt;
}

// A real connect is tried because a socket file can exist before anybody listens on it. The zeroed
// address keeps the path terminated, as strncpy is given one byte less than the field holds.
bool AcceptsConnections(const std::string& socketPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

bool IsFifo(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// Nothing is special to the shell inside single quotes except the quote itself, which has to close
// the text, add an escaped quote and reopen it: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char character : text) {
        quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
    }
    return quoted + "'";
}

// Module arguments quote a value that may hold spaces; quotes inside would need two levels of escapes.
std::string Quoted(const std::string& value) {
    if (value.find_first_of("'\"\\") != std::string::npos) {
        throw std::invalid_argument("A source description for the test server cannot hold quotes: " + value);
    }
    return "'" + value + "'";
}

// The format, one channel of 32-bit floats, must match the raw bytes that Feed writes. The
// description sits in single quotes within double quotes, as in
// source_properties="device.description='VirtualMic'", while the source name and the FIFO path go
// in unquoted.
std::string PipeSourceArguments(const std::string& sourceName, const std::string& description,
                                const std::string& fifoPath, int sampleRateInHz) {
    return "source_name=" + sourceName + " file=" + fifoPath +
           " format=float32le rate=" + std::to_string(sampleRateInHz) +
           " channels=1 source_properties=\"device.description=" + Quoted(description) + "\"";
}

}  // namespace

// Also joins the feeder; destroying a std::thread that is still joinable would end the process.
PrivatePulseAudio::~PrivatePulseAudio() {
    Stop();
}

// The lock lets two first callers start one server between them. A server that was ended with Stop
// is started again by the next call.
PrivatePulseAudio& PrivatePulseAudio::Shared() {
    static PrivatePulseAudio shared;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (!shared.IsRunning()) {
        shared.Start();
    }
    return shared;
}

bool PrivatePulseAudio::IsAvailable() {
    return FindOnPath("pulseaudio").has_value();
}

void PrivatePulseAudio::Start() {
    Start(Options());
}

void PrivatePulseAudio::Start(const Options& newOptions) {
    if (IsRunning()) {
        throw std::runtime_error("The private PulseAudio server is already running in " + folder);
    }
    const std::optional<std::string> executable = FindOnPath("pulseaudio");
    if (!executable) {
        throw std::runtime_error("pulseaudio is not installed (not found on the PATH)");
    }
    options = newOptions;
    // mkdtemp writes the final name over the six X characters, so it needs this modifiable string.
    std::string folderTemplate = (std::filesystem::temp_directory_path() / "vocarix-pulse-XXXXXX").string();
    if (!::mkdtemp(folderTemplate.data())) {
        throw std::runtime_error("Cannot create a folder for the PulseAudio server: " +
                                 std::string(std::strerror(errno)));
    }
    folder = folderTemplate;
    fifoPath = folder + "/" + options.sourceName + ".fifo";
    const std::string socketPath = folder + "/native";
    const std::string logPath = folder + "/server.log";

    // Everything the child needs is prepared here: after fork only async-signal-safe calls are allowed.
    std::vector<std::string> arguments = {
        *executable,
        "--daemonize=no",
        "--exit-idle-time=-1",
        "-n",
        "--log-target=stderr",
        "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socketPath,
        "--load=module-pipe-source " +
            PipeSourceArguments(options.sourceName, options.sourceDescription, fifoPath, options.sampleRateInHz),
    };
    if (options.withNullSink) {
        arguments.push_back("--load=module-null-sink sink_name=Speaker sink_properties=device.description=Speaker");
    }
    std::vector<std::string> environment;
    // Inherited values of these names are left out, not overridden, so that each name occurs once
    // in the new environment. The whole name before the equals sign is compared: HOMEPAGE would be
    // kept. PULSE_SERVER gets no new value.
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        if (name != "PULSE_SERVER" && name != "PULSE_RUNTIME_PATH" && name != "PULSE_STATE_PATH" &&
            name != "XDG_RUNTIME_DIR" && name != "HOME") {
            environment.push_back(variable);
        }
    }
    // The server keeps its pid file, cookie and state in the folder, never in the user's home.
    for (const char* name : {"PULSE_RUNTIME_PATH=", "PULSE_STATE_PATH=", "XDG_RUNTIME_DIR=", "HOME="}) {
        environment.push_back(name + folder);
    }
    // These pointers refer to the strings in arguments and environment, so neither vector may
    // change from here until execve. Both arrays must end with a null pointer.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    // Read before the fork so that the child has a value to compare with.
    const pid_t parentPid = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("Cannot start pulseaudio: " + std::string(std::strerror(errno)));
    }
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no death signal would ever come; a changed
        // parent id reveals that case.
        if (::getppid() != parentPid) {
            ::_exit(1);
        }
        // The log and /dev/null are duplicated onto descriptors 0 to 2. After that close_range
        // drops everything from 3 up, including what was inherited from the test process.
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int nothing = ::open("/dev/null", O_RDONLY);
        if (log < 0 || nothing < 0) {
            ::_exit(126);
        }
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::close_range(3, ~0U, 0);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // From here on IsRunning is true and Stop can reach the process.
    serverPid = child;

    const auto deadline = Clock::now() + StartTimeout;
    // Both conditions are needed: the socket may answer before the pipe source has created its
    // FIFO, and Feed could not open it then.
    while (!(AcceptsConnections(socketPath) && IsFifo(fifoPath))) {
        int status = 0;
        // With WNOHANG the result is 0 while the server lives and its pid once it has ended.
        if (::waitpid(serverPid, &status, WNOHANG) == serverPid) {
            // The process is reaped now and its number may be reused, so it must not be signalled
            // later.
            serverPid = -1;
            // Read before the folder goes, because the log lies in it. The status in the message
            // is the raw waitpid value: a failed execve exits with 127 and shows as 127 * 256 =
            // 32512.
            const std::string log = ReadServerLog();
            std::filesystem::remove_all(folder);
            throw std::runtime_error("pulseaudio exited at start (status " + std::to_string(status) + "):\n" + log);
        }
        if (Clock::now() > deadline) {
            const std::string log = ReadServerLog();
            Stop();
            throw std::runtime_error("pulseaudio did not come up within ten seconds:\n" + log);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    // Kept so that Stop can put it back; with no earlier value Stop removes the variable instead.
    if (const char* previous = std::getenv("PULSE_SERVER")) {
        previousPulseServer = previous;
    }
    ::setenv("PULSE_SERVER", GetServerAddress().c_str(), 1);
}

// May be called repeatedly, or without a server. The feeder ends first so that it doesn't write
// into a FIFO whose reader has gone, and the folder goes last because the server works in it until
// it exits.
void PrivatePulseAudio::Stop() {
    StopFeeding();
    if (serverPid > 0) {
        ::kill(serverPid, SIGTERM);
        const auto deadline = Clock::now() + StopTimeout;
        int status = 0;
        // Reaps the server as well as waiting for it. When the time is up, SIGKILL cannot be
        // ignored, so the blocking wait that follows comes to an end.
        while (::waitpid(serverPid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                ::kill(serverPid, SIGKILL);
                ::waitpid(serverPid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        serverPid = -1;
        if (previousPulseServer) {
            ::setenv("PULSE_SERVER", previousPulseServer->c_str(), 1);
        } else {
            ::unsetenv("PULSE_SERVER");
        }
        previousPulseServer.reset();
    }
    if (!folder.empty()) {
        // The overload with an error code doesn't throw on a failed removal, which matters because
        // the destructor runs this too.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        folder.clear();
    }
}

std::string PrivatePulseAudio::GetServerAddress() const {
    return "unix:" + folder + "/native";
}

std::string PrivatePulseAudio::ReadServerLog() const {
    std::ifstream log(folder + "/server.log");
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
}

// The old feeder must be joined first: assigning to a joinable std::thread would end the process.
// The generator runs on the feeder thread, so whatever it captures has to live until StopFeeding
// returns.
void PrivatePulseAudio::StartFeeding(SampleGenerator generator) {
    StopFeeding();
    if (!IsRunning()) {
        throw std::runtime_error("Cannot feed the microphone: the PulseAudio server is not running");
    }
    fedSampleCount = 0;
    // Set before the thread exists, or Feed could find it false and leave at once.
    feeding = true;
    feeder = std::thread(&PrivatePulseAudio::Feed, this, std::move(generator));
}

// The phase comes from the absolute sample index, so the wave continues without a jump from one
// chunk to the next. At 440 Hz and 44100 samples per second a step is about 0.0627 radians.
void PrivatePulseAudio::FeedTone(double frequencyInHz, float amplitude) {
    const double step = 2.0 * std::numbers::pi * frequencyInHz / options.sampleRateInHz;
    StartFeeding([step, amplitude](std::span<float> samples, std::int64_t firstSampleIndex) {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double phase = std::fmod(step * static_cast<double>(firstSampleIndex + static_cast<std::int64_t>(i)),
                                           2.0 * std::numbers::pi);
            samples[i] = amplitude * static_cast<float>(std::sin(phase));
        }
    });
}

void PrivatePulseAudio::FeedSilence() {
    StartFeeding([](std::span<float> samples, std::int64_t) { std::fill(samples.begin(), samples.end(), 0.0f); });
}

// The join is needed even when the feeder has ended by itself after an error. A generator must not
// call this, as the thread would wait for itself.
void PrivatePulseAudio::StopFeeding() {
    feeding = false;
    if (feeder.joinable()) {
        feeder.join();
    }
}

void PrivatePulseAudio::Feed(SampleGenerator generator) {
    // A FIFO without a reader raises SIGPIPE in the writing thread; here it becomes an EPIPE error.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

    // Opening without blocking fails at once when nobody reads the FIFO. It also makes a full pipe
    // return EAGAIN, so the loop below can still notice a stop.
    const int fifo = ::open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0) {
        std::cerr << "Cannot open the microphone FIFO " << fifoPath << ": " << std::strerror(errno) << "\n";
        return;
    }
    // Ten milliseconds of sound: 441 samples at 44100 Hz. The lower bound keeps the chunk from
    // being empty at rates below 100.
    const int chunkInSamples = std::max(1, options.sampleRateInHz / 100);
    std::vector<float> chunk(static_cast<std::size_t>(chunkInSamples));
    const auto start = Clock::now();
    std::int64_t sent = 0;
    while (feeding) {
        generator(chunk, sent);
        const auto* bytes = reinterpret_cast<const char*>(chunk.data());
        std::size_t remaining = chunk.size() * sizeof(float);
        // A write may take part of the chunk, so the position moves on by what was accepted. At
        // 44100 Hz a chunk is 1764 bytes; at 192000 Hz it is 7680, more than Linux writes to a
        // pipe in one piece for certain. An interrupted write is simply repeated.
        while (remaining > 0 && feeding) {
            const ssize_t written = ::write(fifo, bytes, remaining);
            if (written > 0) {
                bytes += written;
                remaining -= static_cast<std::size_t>(written);
            } else if (written < 0 && errno == EAGAIN) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            } else if (written < 0 && errno != EINTR) {
                std::cerr << "Feeding the microphone FIFO failed: " << std::strerror(errno) << "\n";
                feeding = false;
            }
        }
        sent += chunkInSamples;
        fedSampleCount = sent;
        // Derived from the total sent and not from the previous wake-up, so delays don't add up.
        // After five chunks due is start + 50 ms and the lead cancels it: six chunks leave without
        // a pause, then one about every 10 ms.
        const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(static_cast<double>(sent) / options.sampleRateInHz));
        std::this_thread::sleep_until(due - FeedLead);
    }
    ::close(fifo);
}

// Each argument is quoted separately, so module arguments with spaces and quotes reach pactl as
// one word. Error output is merged into the result and thus appears in the exception text. A
// missing pactl is reported as a failure too, through the shell's exit status.
std::string PrivatePulseAudio::RunPactl(const std::vector<std::string>& arguments) const {
    std::string command = "PULSE_SERVER=" + ShellQuoted(GetServerAddress()) + " pactl";
    for (const std::string& argument : arguments) {
        command += " " + ShellQuoted(argument);
    }
    command += " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        throw std::runtime_error("Cannot run pactl: " + std::string(std::strerror(errno)));
    }
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe)) {
        output += buffer;
    }
    const int status = ::pclose(pipe);
    if (status != 0) {
        throw std::runtime_error(command + " failed: " + output);
    }
    return output;
}

// The FIFO lies in the server's folder, so Stop removes it as well. Feed writes only to the source
// made by Start; this one gets no samples from it.
int PrivatePulseAudio::LoadPipeSource(const std::string& sourceName, const std::string& description) {
    const std::string arguments =
        PipeSourceArguments(sourceName, description, folder + "/" + sourceName + ".fifo", options.sampleRateInHz);
    // stoi ignores the line break after the printed index and throws when the output doesn't begin
    // with a number.
    return std::stoi(RunPactl({"load-module", "module-pipe-source", arguments}));
}

void PrivatePulseAudio::UnloadModule(int moduleIndex) {
    RunPactl({"unload-module", std::to_string(moduleIndex)});
}

}  // namespace vocarix::testing
