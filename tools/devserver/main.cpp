// tavolin_devserver: serves, on 127.0.0.1 only, what the game's start-up asks of its endpoints in a
// manual run:
//   --manifests DIR      files of DIR by path (e.g. DIR/android/tavolin.json), with an ETag and 304s
//   --geo-code CC        GET /api/geo answers SUCCESS with that country code
//   --geo-credential C   ... and 401 unless the request carries "Authorization: Basic C"
//   --store-version V    GET /store/apps/details answers a page holding [[["V"]]
//   --port N             the port (default 8765)
// Start the game with --ab-endpoint http://127.0.0.1:N, --geo-endpoint http://127.0.0.1:N/api and
// --store-host http://127.0.0.1:N to use it; the geo credential comes from geo-settings.json of the
// game's data folder (tools/devserver/geo-settings.json is a dummy to copy there) or TAVOLIN_GEO_CREDENTIAL.
#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The file under `root` that `requestPath` names, or empty when it would leave the folder.
fs::path Resolve(const fs::path& root, const std::string& requestPath) {
    if (requestPath.find("..") != std::string::npos || requestPath.find('\0') != std::string::npos) return {};
    std::error_code error;
    const fs::path base = fs::weakly_canonical(root, error);
    const fs::path target = fs::weakly_canonical(base / fs::path(requestPath).relative_path(), error);
    if (error) return {};
    const auto [end, _] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    if (end != base.end() || !fs::is_regular_file(target)) return {};
    return target;
}

int Usage() {
    std::cerr << "usage: tavolin_devserver [--port N] [--manifests DIR] [--geo-code CC] [--geo-credential C] "
                 "[--store-version V]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8765;
    std::string manifests, geoCode, geoCredential, storeVersion;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (option == "--port") port = std::atoi(value.c_str());
        else if (option == "--manifests") manifests = value;
        else if (option == "--geo-code") geoCode = value;
        else if (option == "--geo-credential") geoCredential = value;
        else if (option == "--store-version") storeVersion = value;
        else return Usage();
    }
    if (port <= 0 || port > 65535) return Usage();

    httplib::Server server;
    if (!geoCode.empty()) {
        server.Get("/api/geo", [geoCode, geoCredential](const httplib::Request& req, httplib::Response& res) {
            if (!geoCredential.empty() && req.get_header_value("Authorization") != "Basic " + geoCredential) {
                res.status = 401;
                return;
            }
            res.set_content(R"({"status":"SUCCESS","place":{"address":{"country_code":")" + geoCode + "\"}}}",
                            "application/json");
        });
    }
    if (!storeVersion.empty()) {
        server.Get("/store/apps/details", [storeVersion](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body><script>data=[[[\"" + storeVersion + "\"]]]</script></body></html>", "text/html");
        });
    }
    if (!manifests.empty()) {
        server.Get(R"(/.*\.json)", [manifests](const httplib::Request& req, httplib::Response& res) {
            const fs::path file = Resolve(manifests, req.path);
            if (file.empty()) {
                res.status = 404;
                return;
            }
            const std::string body = ReadFile(file);
            const std::string tag = std::to_string(std::hash<std::string>{}(body));
            res.set_header("ETag", "\"" + tag + "\"");
            if (req.get_header_value("If-None-Match") == "\"" + tag + "\"") {
                res.status = 304;
                return;
            }
            res.set_content(body, "application/json");
        });
    }
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::printf("%s %s -> %d\n", req.method.c_str(), req.path.c_str(), res.status);
        std::fflush(stdout);
    });
    std::printf("tavolin_devserver on http://127.0.0.1:%d\n", port);
    std::fflush(stdout);
    return server.listen("127.0.0.1", port) ? 0 : 1;
}
