/*
 * Checks the HTTP client by sending real requests to a local server and reading back what that
 * server recorded. A request is made by the client, adjusted through the extension helpers and
 * then sent. Headers set through a request are kept by its client, so several tests depend on the
 * order of their sends or take a fresh client per case.
 */
#include "platform/http/HttpExtensions.h"
#include "tests/platform/http/HttpTestFixture.h"

using namespace Http;
using Modules::General::ArgumentException;
using Modules::General::CancellationTokenSource;

namespace {

using HttpClientTest = HttpFixture;

TEST_F(HttpClientTest, TrailingSlashesOfTheEndpointGoAndAbsoluteUrlsStay) {
    EXPECT_EQ(client->Endpoint(), server.BaseUrl());
    EXPECT_EQ(client->Get("/x.json")->Url(), server.BaseUrl() + "/x.json");
    // An address that already has a scheme is not joined to the endpoint.
    EXPECT_EQ(client->Get("http://127.0.0.1:1/y")->Url(), "http://127.0.0.1:1/y");
    // The second value tells the two forms apart: true with a leading slash, false without.
    EXPECT_EQ(client->GetCompleteUrl("/z").second, true);
    EXPECT_EQ(client->GetCompleteUrl("z").second, false);
}

TEST_F(HttpClientTest, GetAnswersCodeBodyAndUnquotedTag) {
    struct Case {
        std::string sent;
        std::optional<std::string> read;
    };
    // Only a plain pair of quotes is taken off. The weak form keeps its prefix and quotes, and a
    // lone quote is too short to be a pair, so it stays.
    const Case cases[] = {{"\"abc\"", "abc"}, {"W/\"abc\"", "W/\"abc\""}, {"abc", "abc"}, {"\"", "\""}};
    for (const auto& c : cases) {
        server.Respond("/e", 200, "body", {{"ETag", c.sent}});
        auto response = Await(client->Get("/e")->SendAsync({}));
        EXPECT_EQ(response->ResponseCode(), 200);
        EXPECT_EQ(response->Body().value_or(""), "body");
        EXPECT_EQ(response->ETag(), c.read) << c.sent;
    }
    server.Respond("/none", 404, "missing");
    auto missing = Await(client->Get("/none")->SendAsync({}));
    // An error status is an ordinary response, and a missing tag reads as no value, not as an
    // empty string.
    EXPECT_EQ(missing->ResponseCode(), 404);
    EXPECT_FALSE(missing->ETag().has_value());
}

TEST_F(HttpClientTest, IfNonMatchFormsOnGetsAndDownloads) {
    server.Respond("/t", 200, "x");
    struct Case {
        std::optional<std::string> tag;
        std::string sent;
    };
    for (const Case& c : {Case{"abc", "\"abc\""}, Case{std::nullopt, "\"\""}, Case{"W/\"w\"", "W/\"w\""}}) {
        // A new client for each case, since the tag header would otherwise stay from the case
        // before.
        auto fresh = EngineHttpClient::Create(server.BaseUrl());
        Await(HttpGetRequestExtensions::IfNonMatch(fresh->Get("/t"), c.tag)->SendAsync({}));
        EXPECT_EQ(server.Requests().back().Header("If-None-Match"), c.sent);
    }
    loom::ScopedDataFolder folder;
    const std::string path = (folder.Path() / "f.bin").string();
    auto plain = EngineHttpClient::Create(server.BaseUrl());
    // Without a tag a download sends no header at all, whereas a GET sends an empty pair of
    // quotes. This case goes before the tagged one, while the client has no tag yet.
    Await(HttpDownloadFileRequestExtensions::IfNonMatch(plain->DownloadFile("/t", path), std::nullopt)->SendAsync({}));
    EXPECT_FALSE(server.Requests().back().HasHeader("If-None-Match"));
    Await(HttpDownloadFileRequestExtensions::IfNonMatch(plain->DownloadFile("/t", path), "\"q\"")->SendAsync({}));
    EXPECT_EQ(server.Requests().back().Header("If-None-Match"), "\"q\"");
}

TEST_F(HttpClientTest, HeadersPersistOnTheClientButStayOnItsOrigin) {
    loom::testing::LoopbackHttpServer other;
    server.Respond("/a", 200, "a");
    other.Respond("/b", 200, "b");
    HttpClientExtensions::SetBasicAuthorizationToken(*client, "c2VjcmV0");
    // This request is never sent. The header still shows up on the next one because it is stored
    // with the client.
    HttpRequestExtensions::SetHeader(client->Get("/a"), std::string("If-None-Match"), std::string("\"v1\""));

    Await(client->Get("/a")->SendAsync({}));
    const auto home = server.Requests().back();
    EXPECT_EQ(home.Header("Authorization"), "Basic c2VjcmV0");
    EXPECT_EQ(home.Header("If-None-Match"), "\"v1\"");

    // The other server listens elsewhere and so is another origin: both headers are held back for
    // this send but remain on the client.
    Await(client->Get(other.Url("/b"))->SendAsync({}));
    const auto away = other.Requests().back();
    EXPECT_FALSE(away.HasHeader("Authorization"));
    EXPECT_FALSE(away.HasHeader("If-None-Match"));
    // The lookup ignores case, as header names do in HTTP.
    EXPECT_EQ(HttpClientExtensions::GetHeader(*client, "authorization").value_or(""), "Basic c2VjcmV0");
}

TEST_F(HttpClientTest, PostDefaultsToJsonAndKeepsAGivenType) {
    server.Respond("/p", 200, "ok");
    // Sent before any type is set; a Content-Type given earlier would persist and hide the
    // default.
    Await(client->Post("/p", "{\"a\":1}")->SendAsync({}));
    EXPECT_EQ(server.Requests().back().Header("Content-Type"), "application/json");
    EXPECT_EQ(server.Requests().back().body, "{\"a\":1}");
    auto typed = client->Post("/p", "plain words");
    HttpRequestExtensions::SetHeader(typed, std::string("Content-Type"), std::string("text/plain"));
    auto response = Await(typed->SendAsync({}));
    EXPECT_EQ(server.Requests().back().Header("Content-Type"), "text/plain");
    EXPECT_EQ(response->Body().value_or(""), "ok");
}

TEST_F(HttpClientTest, BuildUrlEncodesKeysAndValues) {
    auto request = client->Get("/q");
    HttpRequestExtensions::SetParameter(request, std::string("a"), 1);
    HttpRequestExtensions::SetParameter(request, std::string("b"), std::string("x y"));
    // The & in the key and the # and = in the value must be escaped, or the server would see a
    // different split of the query.
    HttpRequestExtensions::SetParameter(request, std::string("c&d"), std::string("#1=2"));
    HttpRequestExtensions::SetParameter(request, std::string("e"), std::optional<std::string>());  // no value: nothing
    // BuildUrl is reached through the concrete type; the unchecked cast holds only for a request
    // made by Get.
    auto& typed = static_cast<EngineHttpClient::HttpGetRequest&>(*request);
    EXPECT_EQ(typed.BuildUrl(), server.BaseUrl() + "/q?a=1&b=x%20y&c%26d=%231%3D2");
    server.Respond("/q", 200, "q");
    Await(request->SendAsync({}));
    // The server receives exactly what BuildUrl gave, so nothing is encoded a second time on the
    // way.
    EXPECT_EQ(server.Requests().back().target, "/q?a=1&b=x%20y&c%26d=%231%3D2");
}

TEST_F(HttpClientTest, LineBreaksInHeadersAreRefused) {
    auto request = client->Get("/a");
    // Left in, the line break would end this header and turn "B: c" into one of its own. Names are
    // checked as well as values.
    EXPECT_THROW(HttpRequestExtensions::SetHeader(request, std::string("X"), std::string("a\r\nB: c")), ArgumentException);
    EXPECT_THROW(HttpRequestExtensions::SetHeader(request, std::string("X\n"), std::string("v")), ArgumentException);
    // The explicit length keeps the zero byte; without it the string would end after "a".
    EXPECT_THROW(HttpClientExtensions::SetHeader(*client, "X", std::string("a\0b", 3)), ArgumentException);
    EXPECT_THROW(HttpRequestExtensions::GetHeader(*request, std::nullopt), Modules::General::ArgumentNullException);
    // A map changed by hand is still checked when the request is sent.
    (*client->Headers())["X-Raw"] = "a\nb";
    // The refusal at this stage comes back as a faulted task, not as an exception from SendAsync,
    // and nothing reaches the server.
    auto task = request->SendAsync({});
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(server.Count("/a"), 0u);
}

TEST_F(HttpClientTest, NetworkFailuresAnswerCodeZeroAndLogTheLine) {
    loom::WebTransportLimits limits;
    // Half a second keeps the wait for the stalled answer short.
    limits.stallTimeoutMs = 500;
    const auto saved = loom::WebRequest::Limits();
    loom::WebRequest::SetLimits(limits);
    server.Stall("/stall");
    auto response = Await(client->Get("/stall")->SendAsync({}));
    // The limits are shared by all web requests, so they are restored before the checks.
    loom::WebRequest::SetLimits(saved);
    EXPECT_EQ(response->ResponseCode(), 0);
    EXPECT_FALSE(response->Body().has_value());
    EXPECT_EQ(log.Count(loom::LogLevel::Error, "Network exception"), 1u);
}

TEST_F(HttpClientTest, CancellingAbortsTheSendAndEndsItCancelled) {
    server.Stall("/stall");
    CancellationTokenSource source;
    auto task = client->Get("/stall")->SendAsync(source.Token());
    ASSERT_TRUE(server.WaitForCount("/stall", 1));
    source.Cancel();
    // The task is cancelled as soon as Cancel() returns, with no pumping between.
    EXPECT_TRUE(task.IsCanceled());
    CancellationTokenSource early;
    early.Cancel();
    // A token cancelled beforehand gives a task that is already cancelled when SendAsync returns.
    EXPECT_TRUE(client->Get("/stall")->SendAsync(early.Token()).IsCanceled());
}

}  // namespace
