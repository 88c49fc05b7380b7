/*
 * Times saving and loading a large JSON model through a file data source, and Base64 encoding in
 * memory. The file benchmarks work in a scoped data folder and prepare it in a fixed order: load
 * the source, fill its model, save. The encoder needs no files and writes to a memory stream.
 */
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "platform/kiln/data/DataSources.h"
#include "platform/kiln/io/Stream.h"
#include "platform/kiln/serialization/Base64.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Modules::Kiln;

// A model of 1,000 members (name to a small record).
struct BigModel : Data::DataModel {
    // Starts as an empty object, so an unfilled model is written as {} and not as null.
    nlohmann::json members = nlohmann::json::object();
};
// The JSON library finds this pair by argument lookup, so both must stay in the namespace of
// BigModel.
void to_json(nlohmann::json& j, const BigModel& m) { j = {{"members", m.members}}; }
// Throws if the key is missing.
void from_json(const nlohmann::json& j, BigModel& m) { m.members = j.at("members"); }

// Each call gives a new source under the same name, which is how a later one can read what an
// earlier one saved.
std::shared_ptr<Data::IDataSourceOf<BigModel>> MakeSource() {
    return Data::DataSourceFactory(Data::CommonFileSystemStorage::GenericScopeLocation)
        .CreateDefaultDataSource<BigModel>("BigModel");
}

// For i = 7 this adds member7 with level 7, name "7" and done false. Filling again overwrites the
// same keys.
void Fill(BigModel& model) {
    for (int i = 0; i < 1000; ++i) {
        const std::string number = std::to_string(i);
        std::string key = "member";
        key += number;
        model.members[key] = {{"level", i}, {"name", number}, {"done", i % 2 == 0}};
    }
}

// Temp written and flushed, folder flushed, Actual to Backup, Temp to Actual, folder flushed.
void BM_DataSourceSaveWithBackup(benchmark::State& state) {
    loom::ScopedDataFolder folder;
    auto source = MakeSource();
    source->Load();
    Fill(*source->DataModel());
    // An untimed first save, so that each timed one finds an existing file to turn into the
    // backup.
    source->Save();
    for (auto _ : state) benchmark::DoNotOptimize(source->Save());
}
BENCHMARK(BM_DataSourceSaveWithBackup)->Unit(benchmark::kMillisecond);

// The writing source is gone before timing starts, and each iteration builds its own, so the model
// has to come from the files. Creating the source is timed too.
void BM_DataSourceLoad(benchmark::State& state) {
    loom::ScopedDataFolder folder;
    {
        auto source = MakeSource();
        source->Load();
        Fill(*source->DataModel());
        source->Save();
    }
    for (auto _ : state) {
        auto source = MakeSource();
        source->Load();
        benchmark::DoNotOptimize(source->DataModel()->members.size());
    }
}
BENCHMARK(BM_DataSourceLoad)->Unit(benchmark::kMillisecond);

void BM_Base64Encode(benchmark::State& state) {
    const std::string bytes(static_cast<std::size_t>(state.range(0)), 'q');
    for (auto _ : state) {
        IO::MemoryStream out;
        Serialization::Base64Stream encode(out, Serialization::Base64StreamMode::Encode);
        encode.Write(bytes);
        // Must come before the size is read: Base64 works on groups of three bytes, and 1,048,576
        // leaves one over, which can be padded only once the end is known.
        encode.Close();
        benchmark::DoNotOptimize(out.Bytes().size());
    }
    // Counts the input bytes, not the longer encoded text.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Base64Encode)->Arg(1 << 20)->Name("BM_Base64Encode/1MiB")->Unit(benchmark::kMillisecond);

}  // namespace
