/*
 * Opens one libpq session built only from the program's own values and runs statements on it.
 * Keywords starts from libpq's compiled default for every keyword and overlays the connection
 * parameters, the resolved host addresses and the session options. Connect hands that map to
 * libpq, then repeats the session settings with a SET statement and closes the session again if
 * that fails. Query returns results wrapped in TPgResult, whose deleter runs PQclear when the
 * result goes out of scope. CancelHandle gives a separate cancel object that another thread may
 * use.
 */
#include "db/PgConnection.h"

#include <libpq-fe.h>

#include <netdb.h>
#include <sys/socket.h>

#include <map>
#include <vector>

namespace {

// Session settings sent with the start-up packet. PGDATESTYLE and PGTZ travel in the same packet and
// would win over these, so they are set again once the session is open.
const char* const SessionOptions = "-c DateStyle=ISO,DMY -c TimeZone=UTC -c default_transaction_read_only=on";
// Connect runs this right after the session opens; PQexec sends all three statements in one call.
const char* const SessionStatement = "SET DateStyle = 'ISO, DMY'; SET TimeZone = 'UTC'; "
                                     "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY";

// libpq fills a keyword left empty from the environment. A host name is therefore also given as the
// numeric addresses it resolves to (the host repeated once per address), so PGHOSTADDR cannot redirect it.
void ResolveHost(const std::string& host, std::string& hosts, std::string& addresses) {
    hosts = host;
    addresses.clear();
    // A socket directory (leading '/') or an empty host is passed as it stands, with no addresses.
    if (host.empty() || host.front() == '/') {
        return;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // A name that does not resolve refuses the connection before libpq is called.
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) {
        throw TDatabaseError("could not translate host name \"" + host + "\" to address");
    }
    // Each libpq host entry is paired with one address; for example, a name "srv" resolving to two
    // addresses gives hosts "srv,srv" and addresses "a1,a2".
    hosts.clear();
    for (addrinfo* entry = found; entry; entry = entry->ai_next) {
        char text[NI_MAXHOST];
        // NI_NUMERICHOST writes each address as text without another lookup; an address that
        // cannot be written is left out together with its host entry.
        if (::getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) ==
            0) {
            hosts += (hosts.empty() ? "" : ",") + host;
            addresses += addresses.empty() ? "" : ",";
            addresses += text;
        }
    }
    ::freeaddrinfo(found);
}

std::map<std::string, std::string> Keywords(const TConnectionParameters& parameters) {
    std::map<std::string, std::string> values;
    // Every keyword libpq knows gets its built-in default, so that no PG* variable supplies it.
    if (PQconninfoOption* defaults = PQconndefaults()) {
        for (PQconninfoOption* option = defaults; option->keyword; ++option) {
            // A keyword without a compiled default is set to the empty text rather than left out.
            values[option->keyword] = option->compiled ? option->compiled : "";
        }
        PQconninfoFree(defaults);
    }
    std::string hosts;
    std::string addresses;
    // A name that does not resolve throws TDatabaseError here, which Connect passes on.
    ResolveHost(parameters.Host, hosts, addresses);
    const std::map<std::string, std::string> ours = {
        {"host", hosts},
        {"hostaddr", addresses},
        {"port", std::to_string(parameters.Port)},
        {"dbname", parameters.Database},
        {"user", parameters.Username},
        {"password", parameters.Password},
        {"passfile", "/dev/null"},
        {"servicefile", "/dev/null"}, // libpq 16 and later
        {"connect_timeout", "10"},
        {"options", SessionOptions},
        {"client_encoding", "UTF8"},
        {"application_name", "Lumeroc"},
    };
    // Only keywords this libpq knows: an unknown one refuses the connection.
    for (const auto& [keyword, value] : ours) {
        if (values.contains(keyword)) {
            values[keyword] = value;
        }
    }
    return values;
}

} // namespace

TPgResult::TPgResult(pg_result* result) : Result(result) {}

void TPgResult::TFree::operator()(pg_result* result) const {
    PQclear(result);
}

int TPgResult::RowCount() const {
    return PQntuples(Result.get());
}

bool TPgResult::IsNull(int row, int column) const {
    return PQgetisnull(Result.get(), row, column) != 0;
}

// PQgetvalue gives an empty text for a NULL field, so callers use IsNull to tell the two apart.
std::string TPgResult::Text(int row, int column) const {
    return PQgetvalue(Result.get(), row, column);
}

void TPgConnection::TFree::operator()(pg_conn* connection) const {
    PQfinish(connection);
}

TPgConnection::TPgConnection() = default;
TPgConnection::~TPgConnection() = default;

void TPgConnection::Connect(const TConnectionParameters& parameters) {
    Disconnect();
    // The key and value strings live in `values` for the whole call, so the pointer arrays built
    // below stay valid.
    const std::map<std::string, std::string> values = Keywords(parameters);
    std::vector<const char*> keywords;
    std::vector<const char*> texts;
    for (const auto& [keyword, value] : values) {
        keywords.push_back(keyword.c_str());
        texts.push_back(value.c_str());
    }
    // libpq reads both arrays up to the first null keyword.
    keywords.push_back(nullptr);
    texts.push_back(nullptr);
    // The final 0 keeps libpq from reading dbname as a connection string, so a database name
    // cannot bring in other keywords.
    std::unique_ptr<pg_conn, TFree> session(PQconnectdbParams(keywords.data(), texts.data(), 0));
    if (!session) {
        throw TDatabaseError("out of memory");
    }
    // A failed connect still returns an object, which carries the error message; `session` frees
    // it when the exception leaves.
    if (PQstatus(session.get()) != CONNECTION_OK) {
        throw TDatabaseError(PQerrorMessage(session.get()));
    }
    // Session must be set before Query, which refuses to run without it.
    Session = std::move(session);
    try {
        Query(SessionStatement);
    } catch (const TDatabaseError&) {
        // A session whose settings could not be applied is closed, so Connected stays false.
        Disconnect();
        throw;
    }
}

void TPgConnection::Disconnect() {
    Session.reset();
}

bool TPgConnection::Connected() const {
    // A session can break after connecting, so the libpq status is checked as well as the pointer.
    return Session && PQstatus(Session.get()) == CONNECTION_OK;
}

TPgResult TPgConnection::Query(const std::string& statement) {
    if (!Session) {
        throw TDatabaseError("not connected");
    }
    // PQexec may return null when memory runs out; PQresultStatus then reports a fatal error, and
    // the message comes from the connection instead.
    pg_result* result = PQexec(Session.get(), statement.c_str());
    const ExecStatusType status = PQresultStatus(result);
    // Statements that return rows and statements that do not both count as success.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        const std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(Session.get());
        PQclear(result);
        throw TDatabaseError(message);
    }
    return TPgResult(result);
}

std::shared_ptr<pg_cancel> TPgConnection::CancelHandle() const {
    if (!Session) {
        return nullptr;
    }
    // The cancel object is independent of the session and is freed by PQfreeCancel when its last
    // holder lets go.
    return std::shared_ptr<pg_cancel>(PQgetCancel(Session.get()), PQfreeCancel);
}

void CancelQuery(pg_cancel* handle) {
    char error[256];
    if (handle) {
        // Any failure text PQcancel writes into `error` stays local to this function.
        PQcancel(handle, error, sizeof error);
    }
}
