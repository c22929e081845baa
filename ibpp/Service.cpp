// The service manager of a server, or of the embedded engine when no server is named;
// used for the server version.
#include "Internal.h"

namespace IBPP
{
namespace detail
{

// Only stores the server name and credentials; nothing is attached until Connect is called.
ServiceImpl::ServiceImpl(const std::string& server, const std::string& user,
                         const std::string& password)
    : mServer(server), mUser(user), mPassword(password)
{
}

// Detaches a connection that is still open and ignores the status, so a failing detach cannot
// throw out of the destructor.
ServiceImpl::~ServiceImpl()
{
    if (mHandle != 0)
    {
        ISC_STATUS_ARRAY status;
        isc_service_detach(status, &mHandle);
    }
}

void ServiceImpl::Connect()
{
    // Connect on a service that is already attached does nothing and keeps the existing handle.
    if (mHandle != 0)
        return;
    // With no server the bare "service_mgr" name reaches the local engine; otherwise the server is
    // prefixed, e.g. server "db1" gives "db1:service_mgr".
    const std::string name = mServer.empty() ? "service_mgr" : mServer + ":service_mgr";
    const std::string ctx = "Service::Connect( " + name + " )";
    std::string spb;
    // The parameter buffer opens with the version pair; an empty user or password is left out
    // rather than sent as an empty clumplet.
    spb += static_cast<char>(isc_spb_version);
    spb += static_cast<char>(isc_spb_current_version);
    if (!mUser.empty())
        appendClumplet(spb, isc_spb_user_name, mUser, ctx.c_str());
    if (!mPassword.empty())
        appendClumplet(spb, isc_spb_password, mPassword, ctx.c_str());
    // Only when no server is named does the config clumplet pick the embedded engine provider.
    if (mServer.empty())
        appendClumplet(spb, isc_spb_config, "Providers = Engine12", ctx.c_str());
    ISC_STATUS_ARRAY status;
    isc_service_attach(status, 0, name.c_str(), &mHandle, static_cast<unsigned short>(spb.size()),
                       spb.data());
    if (status[0] == isc_arg_gds && status[1] != 0)
    {
        // The handle is reset so that a failed attach leaves the object unconnected, and a later
        // Connect tries again.
        mHandle = 0;
        throw SQLException(ctx, "isc_service_attach failed.", status);
    }
}

void ServiceImpl::Disconnect()
{
    if (mHandle == 0)
        return;
    ISC_STATUS_ARRAY status;
    isc_service_detach(status, &mHandle);
    // The handle is cleared before the status is checked, so even a failed detach leaves the
    // object disconnected and the destructor will not detach a second time.
    mHandle = 0;
    checkStatus(status, "Service::Disconnect", "isc_service_detach failed.");
}

void ServiceImpl::GetVersion(std::string& version)
{
    if (mHandle == 0)
        throw LogicException("Service::GetVersion", "The service is not connected.");
    const char item = isc_info_svc_server_version;
    char buffer[512];
    ISC_STATUS_ARRAY status;
    isc_service_query(status, &mHandle, nullptr, 0, nullptr, 1, &item, sizeof buffer, buffer);
    checkStatus(status, "Service::GetVersion", "isc_service_query failed.");
    // The answer holds the item code, a two-byte length in the client's portable byte order, then
    // the text; e.g. a length of 20 puts the text at buffer[3] through buffer[22].
    if (buffer[0] != isc_info_svc_server_version)
        throw LogicException("Service::GetVersion", "The service gave no version.");
    const int len = static_cast<unsigned short>(isc_vax_integer(buffer + 1, 2));
    // The text must fit inside the buffer after its three-byte header.
    if (len < 0 || len > static_cast<int>(sizeof buffer) - 3)
        throw LogicException("Service::GetVersion", "The service gave a malformed answer.");
    version.assign(buffer + 3, static_cast<size_t>(len));
}

} // namespace detail

Service ServiceFactory(const std::string& server, const std::string& user,
                       const std::string& password)
{
    // The returned handle wraps a new implementation that is not yet connected.
    return Service(new detail::ServiceImpl(server, user, password));
}

} // namespace IBPP
