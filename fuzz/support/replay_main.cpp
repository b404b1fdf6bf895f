// A small stand-in for libFuzzer's driver, for builds without clang: runs a fuzz
// target over its seed corpus and then over deterministic mutations of the seeds
// (bit flips, interesting bytes, cuts, repeats, splices and dictionary tokens).
// Same seed, same inputs: a failure found here can be replayed exactly.
//
//   fuzzreplay_<target> [--mutations N] [--seed S] [--dict FILE] [--max-len L] PATH...
//
// PATH is a seed file or a folder of them. When the process dies on a signal, the
// input that was running is saved as "replay-crash-<target>.bin" in the current
// folder, to be replayed by this driver, the libFuzzer build or a debugger. The
// handler runs on a stack of its own, so a stack overflow (deep nesting) is caught
// and its input kept as well.
#include "fuzz_target.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

// The input that runs now, for the signal handler (which may only call write and open).
const uint8_t *g_current = nullptr;
size_t g_currentSize = 0;
char g_crashPath[512] = "replay-crash.bin";

extern "C" void onFatalSignal(int sig)
{
    const int fd = ::open(g_crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        if (g_current && g_currentSize) [[maybe_unused]]
            auto written = ::write(fd, g_current, g_currentSize);
        ::close(fd);
    }
    const char note[] = "\nreplay: the input that failed was saved as ";
    [[maybe_unused]] auto a = ::write(2, note, sizeof note - 1);
    [[maybe_unused]] auto b = ::write(2, g_crashPath, std::strlen(g_crashPath));
    [[maybe_unused]] auto c = ::write(2, "\n", 1);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// The fatal signals go to onFatalSignal on an alternate stack: on the overflowed
// stack itself the handler could not even start.
void catchFatalSignals()
{
    static std::vector<char> altStack(std::max<size_t>(SIGSTKSZ, 64 * 1024));
    stack_t ss{};
    ss.ss_sp = altStack.data();
    ss.ss_size = altStack.size();
    ss.ss_flags = 0;
    if (sigaltstack(&ss, nullptr) != 0)
        std::perror("replay: sigaltstack");
    struct sigaction action
    { };
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        sigaction(sig, &action, nullptr);
}

Bytes readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One token of a libFuzzer dictionary line: name="value" with \\, \" and \xAB escapes.
bool parseDictLine(const std::string &line, Bytes &token)
{
    const auto open = line.find('"');
    const auto close = line.rfind('"');
    if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open)
        return false;
    token.clear();
    for (size_t i = open + 1; i < close; ++i) {
        if (line[i] == '\\' && i + 1 < close) {
            const char next = line[i + 1];
            if (next == 'x' && i + 3 < close) {
                token.push_back(uint8_t(std::stoi(line.substr(i + 2, 2), nullptr, 16)));
                i += 3;
            } else {
                token.push_back(uint8_t(next));
                ++i;
            }
        } else {
            token.push_back(uint8_t(line[i]));
        }
    }
    return true;
}

class Mutator
{
public:
    Mutator(uint64_t seed, const std::vector<Bytes> &seeds, const std::vector<Bytes> &dict, size_t maxLen)
        : m_rng(seed), m_seeds(seeds), m_dict(dict), m_maxLen(maxLen)
    {
    }

    Bytes mutate(Bytes input)
    {
        const int steps = 1 + int(pick(4));
        for (int i = 0; i < steps; ++i)
            step(input);
        if (input.size() > m_maxLen)
            input.resize(m_maxLen);
        return input;
    }

private:
    size_t pick(size_t n) { return n == 0 ? 0 : size_t(m_rng() % n); }

    void step(Bytes &b)
    {
        static const uint8_t interesting[] = {0,   1,   0x7f, 0x80, 0xff, '"', '\\', '{', '}', '[', ']',
                                              ',', ':', '0',  '9',  '-',  '.', 'e',  '=', '/', '+', ' '};
        switch (pick(8)) {
        case 0: // flip one bit
            if (!b.empty())
                b[pick(b.size())] ^= uint8_t(1u << pick(8));
            break;
        case 1: // any byte
            if (!b.empty())
                b[pick(b.size())] = uint8_t(m_rng());
            break;
        case 2: // an interesting byte
            if (!b.empty())
                b[pick(b.size())] = interesting[pick(sizeof interesting)];
            break;
        case 3: { // cut a range
            if (b.empty())
                break;
            const size_t at = pick(b.size());
            const size_t len = 1 + pick(std::min<size_t>(b.size() - at, 16));
            b.erase(b.begin() + long(at), b.begin() + long(at + len));
            break;
        }
        case 4: { // insert random bytes
            const size_t at = pick(b.size() + 1);
            const size_t len = 1 + pick(8);
            Bytes add(len);
            for (auto &c : add)
                c = uint8_t(m_rng());
            b.insert(b.begin() + long(at), add.begin(), add.end());
            break;
        }
        case 5: { // repeat a range
            if (b.empty())
                break;
            const size_t at = pick(b.size());
            const size_t len = 1 + pick(std::min<size_t>(b.size() - at, 32));
            const Bytes part(b.begin() + long(at), b.begin() + long(at + len));
            const size_t times = 1 + pick(4);
            for (size_t t = 0; t < times; ++t)
                b.insert(b.begin() + long(at), part.begin(), part.end());
            break;
        }
        case 6: { // splice with another seed
            if (m_seeds.empty())
                break;
            const Bytes &other = m_seeds[pick(m_seeds.size())];
            const size_t keep = pick(b.size() + 1);
            const size_t from = pick(other.size() + 1);
            b.resize(keep);
            b.insert(b.end(), other.begin() + long(from), other.end());
            break;
        }
        default: { // a dictionary token, inserted or written over
            if (m_dict.empty())
                break;
            const Bytes &token = m_dict[pick(m_dict.size())];
            const size_t at = pick(b.size() + 1);
            if (pick(2) == 0 || at + token.size() > b.size())
                b.insert(b.begin() + long(at), token.begin(), token.end());
            else
                std::copy(token.begin(), token.end(), b.begin() + long(at));
            break;
        }
        }
    }

    std::mt19937_64 m_rng;
    const std::vector<Bytes> &m_seeds;
    const std::vector<Bytes> &m_dict;
    size_t m_maxLen;
};

void runOne(const Bytes &input)
{
    g_current = input.data();
    g_currentSize = input.size();
    LLVMFuzzerTestOneInput(input.data(), input.size());
    g_current = nullptr;
    g_currentSize = 0;
}

int usage(const char *self)
{
    std::fprintf(stderr, "usage: %s [--mutations N] [--seed S] [--dict FILE] [--max-len L] PATH...\n", self);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    long mutations = 0;
    uint64_t seed = 1;
    size_t maxLen = 256 * 1024; // room for deeply nested replies
    std::vector<std::string> paths;
    std::vector<Bytes> dict;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--mutations" && hasValue) {
            mutations = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--seed" && hasValue) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--max-len" && hasValue) {
            maxLen = std::strtoul(argv[++i], nullptr, 10);
        } else if (arg == "--dict" && hasValue) {
            std::ifstream in(argv[++i]);
            if (!in) {
                std::fprintf(stderr, "replay: cannot read the dictionary %s\n", argv[i]);
                return 2;
            }
            std::string line;
            Bytes token;
            while (std::getline(in, line))
                if (parseDictLine(line, token))
                    dict.push_back(token);
        } else if (arg.rfind("--", 0) == 0) {
            return usage(argv[0]);
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.empty())
        return usage(argv[0]);

    std::vector<std::filesystem::path> files;
    for (const auto &p : paths) {
        if (std::filesystem::is_directory(p)) {
            for (const auto &entry : std::filesystem::recursive_directory_iterator(p))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(p)) {
            files.push_back(p);
        } else {
            std::fprintf(stderr, "replay: no such file or folder: %s\n", p.c_str());
            return 2;
        }
    }
    std::sort(files.begin(), files.end()); // the same order on every machine
    if (files.empty()) {
        std::fprintf(stderr, "replay: no seed files found\n");
        return 2;
    }

    const std::string self = std::filesystem::path(argv[0]).filename().string();
    std::snprintf(g_crashPath, sizeof g_crashPath, "replay-crash-%s.bin", self.c_str());
    catchFatalSignals();

    const auto start = std::chrono::steady_clock::now();
    std::vector<Bytes> seeds;
    for (const auto &f : files) {
        seeds.push_back(readFile(f));
        runOne(seeds.back());
    }
    Mutator mutator(seed, seeds, dict, maxLen);
    Bytes last;
    for (long i = 0; i < mutations; ++i) {
        // Every other input mutates the one before it, to get further from the seeds.
        last = mutator.mutate(i % 2 == 1 ? last : seeds[size_t(i / 2) % seeds.size()]);
        runOne(last);
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("replay: %zu seeds and %ld mutations (seed %llu) ran without a failure in %lld ms\n", seeds.size(),
                mutations, static_cast<unsigned long long>(seed), static_cast<long long>(ms));
    return 0;
}
