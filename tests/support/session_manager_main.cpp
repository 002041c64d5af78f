// A minimal X session manager for the tests, speaking the session management protocol through libSM's
// manager side: it listens, writes the address its clients are given in SESSION_MANAGER as its
// first line on standard output ("SESSION_MANAGER=<address>"), then a line "registered" for each
// client that registers with it. SIGUSR1 asks it to end the session as a logout does: every client
// is asked to save itself for a shutdown, and told to die once it has saved. It lets in the clients
// of this computer that connect locally, without authentication, which is all a test needs. Killed, it leaves its
// clients' connections broken, as a crashed manager does.

#include <X11/ICE/ICElib.h>
#include <X11/ICE/ICEutil.h>
#include <X11/SM/SMlib.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

std::vector<SmsConn> s_clients;
std::vector<IceConn> s_connections;
int s_logoutPipe[2] = {-1, -1};

// A client of this computer, by a local connection; none from the network.
Bool acceptLocalHost(char *hostName)
{
    const std::string_view host(hostName ? hostName : "");
    return host.starts_with("local/") || host.starts_with("unix/") ? True : False;
}

// A client gone: its connection is closed by the loop that served it, never by an exit().
void onBrokenConnection(IceConn)
{}

void onLogoutSignal(int)
{
    const int savedError = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(s_logoutPipe[1], &byte, 1);
    errno = savedError;
}

Status onRegister(SmsConn connection, SmPointer, char *previousId)
{
    std::free(previousId);
    char *id = SmsGenerateClientID(connection);
    SmsRegisterClientReply(connection, id);
    std::free(id);
    s_clients.push_back(connection);
    std::printf("registered\n");
    std::fflush(stdout);
    return 1;
}

void onInteractRequest(SmsConn connection, SmPointer, int)
{
    SmsInteract(connection);
}

void onInteractDone(SmsConn, SmPointer, Bool)
{}

void onSaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool)
{}

void onSaveYourselfPhase2Request(SmsConn connection, SmPointer)
{
    SmsSaveYourselfPhase2(connection);
}

// The client has saved itself for the shutdown: it is told to die.
void onSaveYourselfDone(SmsConn connection, SmPointer, Bool)
{
    SmsDie(connection);
}

void onCloseConnection(SmsConn connection, SmPointer, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    SmsCleanUp(connection);
    std::erase(s_clients, connection);
}

void onSetProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    for (int k = 0; k < count; ++k)
        SmFreeProperty(properties[k]);
    std::free(properties);
}

void onDeleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int k = 0; k < count; ++k)
        std::free(names[k]);
    std::free(names);
}

void onGetProperties(SmsConn connection, SmPointer)
{
    SmsReturnProperties(connection, 0, nullptr);
}

Status onNewClient(SmsConn, SmPointer, unsigned long *mask, SmsCallbacks *callbacks, char **failureReason)
{
    *failureReason = nullptr;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
            | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
            | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
            | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = onRegister;
    callbacks->interact_request.callback = onInteractRequest;
    callbacks->interact_done.callback = onInteractDone;
    callbacks->save_yourself_request.callback = onSaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = onSaveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = onSaveYourselfDone;
    callbacks->close_connection.callback = onCloseConnection;
    callbacks->set_properties.callback = onSetProperties;
    callbacks->delete_properties.callback = onDeleteProperties;
    callbacks->get_properties.callback = onGetProperties;
    return 1;
}

// A client's connection accepted and set up, or dropped when its setup fails.
void accept(IceListenObj listener)
{
    IceAcceptStatus status = IceAcceptSuccess;
    IceConn connection = IceAcceptConnection(listener, &status);
    if (!connection)
        return;
    IceConnectStatus setup = IceConnectPending;
    while ((setup = IceConnectionStatus(connection)) == IceConnectPending)
        if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError)
            break;
    if (setup == IceConnectAccepted)
        s_connections.push_back(connection);
    else
        IceCloseConnection(connection);
}

void logout()
{
    for (SmsConn client : s_clients)
        SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleNone, False);
}

} // namespace

int main()
{
    IceSetIOErrorHandler(onBrokenConnection);
    std::array<char, 256> error{};
    if (!SmsInitialize("kvdorin-tests", "1", onNewClient, nullptr, acceptLocalHost, int(error.size()), error.data())) {
        std::fprintf(stderr, "The session manager cannot start: %s\n", error.data());
        return 1;
    }
    int listenerCount = 0;
    IceListenObj *listeners = nullptr;
    if (!IceListenForConnections(&listenerCount, &listeners, int(error.size()), error.data())) {
        std::fprintf(stderr, "The session manager cannot listen: %s\n", error.data());
        return 1;
    }
    for (int k = 0; k < listenerCount; ++k)
        IceSetHostBasedAuthProc(listeners[k], acceptLocalHost);
    if (::pipe2(s_logoutPipe, O_CLOEXEC) != 0)
        return 1;
    std::signal(SIGUSR1, onLogoutSignal);
    char *address = IceComposeNetworkIdList(listenerCount, listeners);
    std::printf("SESSION_MANAGER=%s\n", address);
    std::fflush(stdout);
    std::free(address);

    for (;;) {
        std::vector<pollfd> watched;
        watched.push_back({s_logoutPipe[0], POLLIN, 0});
        for (int k = 0; k < listenerCount; ++k)
            watched.push_back({IceGetListenConnectionNumber(listeners[k]), POLLIN, 0});
        for (IceConn connection : s_connections)
            watched.push_back({IceConnectionNumber(connection), POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        const std::vector<IceConn> served = s_connections; // as watched
        if (watched[0].revents) {
            char byte = 0;
            [[maybe_unused]] const ssize_t read = ::read(s_logoutPipe[0], &byte, 1);
            logout();
        }
        for (int k = 0; k < listenerCount; ++k)
            if (watched[std::size_t(1 + k)].revents)
                accept(listeners[k]);
        for (std::size_t k = 0; k < served.size(); ++k) {
            if (!watched[std::size_t(1 + listenerCount) + k].revents)
                continue;
            switch (IceProcessMessages(served[k], nullptr, nullptr)) {
            case IceProcessMessagesSuccess: break;
            case IceProcessMessagesIOError:
                IceSetShutdownNegotiation(served[k], False);
                IceCloseConnection(served[k]);
                std::erase(s_connections, served[k]);
                break;
            case IceProcessMessagesConnectionClosed: std::erase(s_connections, served[k]); break;
            }
        }
    }
}
