#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace Modules::Analytics {

// Appends one JSON object per line to a file of the data folder (the analytics SDK stand-ins' record of
// what would have left the machine). Each line is written with one write call on a descriptor opened
// with O_APPEND, so lines from several threads never interleave. A folder or file that cannot be written
// (or a full disk) drops the line with one error line per run of failures; nothing is thrown.
class JsonlSink {
public:
    // `relativePath` below the data folder, e.g. "analytics/firebase.jsonl".
    explicit JsonlSink(std::string relativePath);
    ~JsonlSink();
    JsonlSink(const JsonlSink&) = delete;
    JsonlSink& operator=(const JsonlSink&) = delete;

    // True when the line was written whole.
    bool Append(const nlohmann::ordered_json& line);

    // The file in the current data folder.
    std::filesystem::path Path() const;

private:
    bool OpenFor(const std::filesystem::path& path);
    void Fail(const std::string& why);

    std::string relativePath_;
    std::mutex mutex_;
    std::filesystem::path openPath_;
    int fd_ = -1;
    bool failing_ = false;
};

}  // namespace Modules::Analytics
