// One editor's update session: whether a newer version exists, and what to do about it.
#pragma once

#include <string>

namespace Pyxle {

// Stand-in until the update service lands: the session keeps what the editor tells it and never
// asks the server, so no connection is ever opened and no worker thread is started. Main thread.
class CPyxleSession
{
public:
    enum UpdateAction : int
    {
        kDownloadInstaller = 1,   // an offered installer is downloaded to the desktop
        kOpenUpdatePage = 2       // the update page is opened instead
    };

    explicit CPyxleSession(int updateAction);
    ~CPyxleSession();
    CPyxleSession(const CPyxleSession&) = delete;
    CPyxleSession& operator=(const CPyxleSession&) = delete;

    // The product code and web ID sent with a request, and the version packed as 0x00MMmmpp.
    void initialize(const char* productCode, const char* webId, int version);
    // The host interface name sent as INTERFACE.
    void setWrapperType(const char* hostInterface);

    int getUpdateAction() const { return mUpdateAction; }
    const std::string& getProductCode() const { return mProductCode; }
    const std::string& getWebId() const { return mWebId; }
    int getVersion() const { return mVersion; }
    const std::string& getWrapperType() const { return mWrapperType; }

private:
    int mUpdateAction;
    std::string mProductCode;
    std::string mWebId;
    int mVersion = 0;
    std::string mWrapperType;
};

}   // namespace Pyxle
