// Streams and the zip archive, each against its plain baseline in the same run (read wall-clock
// time; the goals are ratios): the diagnostics archive of 20 log files (50 MB) against zlib's own
// raw deflate of the same bytes, and 100 MB of lines through the line reader against ReadFile and
// memchr.
#include "FileInputStream.h"
#include "PathFunctions.h"
#include "ZipArchiveWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include <windows.h>
#include <zlib.h>

namespace {

const int kLogFiles = 20;
// The 50 MB is split into 20 files of 2,500,000 bytes each.
const int64 kLogFileBytes = 50LL * 1000 * 1000 / kLogFiles;
const int64 kLineFileBytes = 100LL * 1000 * 1000;

// Makes log-like text of exactly size bytes. The seed varies the timestamps and values, so the 20
// files differ.
std::string LogBytes(int64 size, int seed)
{
    std::string text;
    text.reserve(static_cast<size_t>(size) + 200);
    // With seed 0 the state starts at 1.
    unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1;
    for (int line = 0; static_cast<int64>(text.size()) < size; ++line) {
        state = state * 1103515245u + 12345u;
        text += "  0:0" + std::to_string(line % 10) + ":" + std::to_string(10 + line % 50) + ".";
        text += std::to_string(100 + state % 900) + " -- [" + std::to_string(seed) + "]  ";
        // (state >> 8) % 3 picks one of three message texts.
        text += (state >> 8) % 3 == 0 ? "Reading page " : (state >> 8) % 3 == 1 ? "Hit at word " : "Options loaded: ";
        text += std::to_string((state >> 4) % 100000) + " value=" + std::to_string(state % 7919) + "\r\n";
    }
    // Lines are appended until the text reaches size, so the last line overshoots; the reserve's
    // extra 200 bytes covers that. Trimming here makes the byte counts reported below exact, and
    // the last line may end mid-line.
    text.resize(static_cast<size_t>(size));
    return text;
}

void WriteWhole(const std::string& path, const std::string& bytes)
{
    // CREATE_ALWAYS replaces any file left from an earlier run. The whole string goes out in one
    // WriteFile.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string TempPath(const char* name)
{
    DString path;
    GetTempFilePath(path, name);
    return path.str();
}

// The constructor writes all 20 files and the destructor deletes them.
struct LogFiles {
    LogFiles()
    {
        for (int i = 0; i < kLogFiles; ++i) {
            paths.push_back(TempPath(("krv_bench_log" + std::to_string(i) + ".log").c_str()));
            WriteWhole(paths.back(), LogBytes(kLogFileBytes, i));
        }
    }
    ~LogFiles()
    {
        for (const std::string& path : paths)
            DeleteFileA(path.c_str());
    }
    std::vector<std::string> paths;
};

LogFiles& Logs()
{
    // A function-local static, so the 50 MB is written on the first call and deleted at program
    // exit. Both archive benchmarks call Logs() before their loop, so writing the files stays
    // outside the timing.
    static LogFiles files;
    return files;
}

std::string ReadWhole(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size {};
    GetFileSizeEx(file, &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), 0);
    DWORD got = 0;
    ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    // Trimmed to the bytes actually read.
    bytes.resize(got);
    return bytes;
}

void DiagnosticsArchiveOf50MB(benchmark::State& state)
{
    const std::string zip = TempPath("krv_bench.zip");
    Logs();
    for (auto _ : state) {
        CZipArchiveWriter writer;
        writer.zipPath = zip.c_str();
        // Each iteration builds a new writer listing all 20 paths.
        for (const std::string& path : Logs().paths)
            writer.files.append(path.c_str());
        if (!writer.writeArchive())
            state.SkipWithError("the archive was not written");
    }
    DeleteFileA(zip.c_str());
    // One iteration counts 20 × 2,500,000 = 50,000,000 bytes.
    state.SetBytesProcessed(state.iterations() * kLogFiles * kLogFileBytes);
}

// The baseline: the same files read whole and raw-deflated by zlib, output written to a file.
void ZlibDeflateOf50MB(benchmark::State& state)
{
    const std::string out = TempPath("krv_bench_zlib.bin");
    // A 64 KiB output buffer, reused for every deflate round.
    std::vector<unsigned char> compressed(1 << 16);
    Logs();
    for (auto _ : state) {
        HANDLE target = CreateFileA(out.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        for (const std::string& path : Logs().paths) {
            std::string bytes = ReadWhole(path);
            z_stream z {};
            // A negative window size makes zlib write raw deflate data, with no zlib header or
            // trailer.
            deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            z.next_in = reinterpret_cast<Bytef*>(&bytes[0]);
            z.avail_in = static_cast<uInt>(bytes.size());
            int result;
            do {
                z.next_out = compressed.data();
                z.avail_out = static_cast<uInt>(compressed.size());
                result = deflate(&z, Z_FINISH);
                DWORD written = 0;
                WriteFile(target, compressed.data(), static_cast<DWORD>(compressed.size() - z.avail_out), &written, nullptr);
            } while (result == Z_OK);
            deflateEnd(&z);
        }
        CloseHandle(target);
    }
    DeleteFileA(out.c_str());
    state.SetBytesProcessed(state.iterations() * kLogFiles * kLogFileBytes);
}

const std::string& LineFile()
{
    // Written once, from seed 99, on the first call; both line benchmarks call it before timing.
    static const std::string path = [] {
        const std::string p = TempPath("krv_bench_lines.log");
        WriteWhole(p, LogBytes(kLineFileBytes, 99));
        return p;
    }();
    return path;
}

void LineReaderOf100MB(benchmark::State& state)
{
    // Accumulates over all iterations only so that the reading loop is not optimised away.
    int64 lines = 0;
    LineFile();
    for (auto _ : state) {
        // A new reader each iteration reopens the file and reads it from the start.
        CLineReaderFromFile reader(LineFile().c_str());
        DString line;
        while (reader.readLine(line))
            ++lines;
    }
    benchmark::DoNotOptimize(lines);
    state.SetBytesProcessed(state.iterations() * kLineFileBytes);
}

// The baseline: ReadFile in 64 KiB pieces and memchr for the line ends.
void ReadFileMemchrOf100MB(benchmark::State& state)
{
    std::vector<char> piece(1 << 16);
    int64 lines = 0;
    LineFile();
    for (auto _ : state) {
        HANDLE file = CreateFileA(LineFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD got = 0;
        // Stops at a failed read or at a read of 0 bytes, which is the end of the file.
        while (ReadFile(file, piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr) && got > 0) {
            const char* p = piece.data();
            const char* end = p + got;
            // Counts each LF in the piece. Every byte lies in exactly one piece, so a line end is
            // counted once even when its line spans two pieces.
            while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr) {
                ++lines;
                ++p;
            }
        }
        CloseHandle(file);
    }
    benchmark::DoNotOptimize(lines);
    state.SetBytesProcessed(state.iterations() * kLineFileBytes);
}

} // namespace

// A fixed three iterations, since each one moves 50 or 100 MB.
BENCHMARK(DiagnosticsArchiveOf50MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ZlibDeflateOf50MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(LineReaderOf100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ReadFileMemchrOf100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
