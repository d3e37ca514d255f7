#pragma once
// One read-only PostgreSQL session through libpq. Every connection keyword is set by the program, so
// nothing comes from PG* variables, ~/.pgpass or a service file, and the session reads dates as
// day.month.year and times in UTC whatever the server or the environment say.

#include <memory>
#include <stdexcept>
#include <string>

struct pg_conn;
struct pg_result;
struct pg_cancel;

struct TConnectionParameters {
    std::string Host;
    int Port = 5432;
    std::string Database;
    std::string Username;
    std::string Password;
};

// A failed connect or query; the text is libpq's or the server's message.
class TDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TPgResult {
public:
    explicit TPgResult(pg_result* result);
    int RowCount() const;
    bool IsNull(int row, int column) const;
    std::string Text(int row, int column) const;

private:
    struct TFree {
        void operator()(pg_result* result) const;
    };
    std::unique_ptr<pg_result, TFree> Result;
};

class TPgConnection {
public:
    TPgConnection();
    ~TPgConnection();
    TPgConnection(const TPgConnection&) = delete;
    TPgConnection& operator=(const TPgConnection&) = delete;

    // Closes any open session first; throws TDatabaseError when no session could be opened.
    void Connect(const TConnectionParameters& parameters);
    void Disconnect();
    bool Connected() const;
    // Runs one statement; throws TDatabaseError when it fails.
    TPgResult Query(const std::string& statement);

    // A handle another thread may use to cancel the running statement; null without a session.
    std::shared_ptr<pg_cancel> CancelHandle() const;

private:
    struct TFree {
        void operator()(pg_conn* connection) const;
    };
    std::unique_ptr<pg_conn, TFree> Session;
};

// Asks the server to cancel the statement running under the handle; safe from any thread.
void CancelQuery(pg_cancel* handle);
