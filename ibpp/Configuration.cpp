// The engine's configuration as the client library reads it.
#include "Internal.h"

#include <firebird/Interface.h>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// In the child: the setting's text through the library's configuration manager.
std::string readServerMode()
{
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::IFirebirdConf* conf = master->getConfigManager()->getFirebirdConf();
    const char* value = conf->asString(conf->getKey("ServerMode"));
    std::string mode = value ? value : "";
    conf->release();
    return mode;
}
} // namespace

namespace IBPP
{

std::optional<std::string> ConfiguredServerMode()
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(channel[0]);
        const std::string mode = readServerMode();
        const bool written = ::write(channel[1], mode.data(), mode.size())
                             == static_cast<ssize_t>(mode.size());
        // Nothing of the parent's is run or flushed on the way out.
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    std::string mode;
    if (child > 0)
    {
        char buffer[256];
        ssize_t count;
        while ((count = ::read(channel[0], buffer, sizeof buffer)) != 0)
        {
            if (count > 0)
                mode.append(buffer, static_cast<size_t>(count));
            else if (errno != EINTR)
                break;
        }
    }
    ::close(channel[0]);
    if (child < 0)
        return std::nullopt;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return mode;
}

} // namespace IBPP
