// CPyxleSession: the stand-in keeps its settings and asks nothing.
#include "CPyxleSession.h"

namespace Pyxle {

CPyxleSession::CPyxleSession(int updateAction) : mUpdateAction(updateAction)
{}

CPyxleSession::~CPyxleSession() = default;

void CPyxleSession::initialize(const char* productCode, const char* webId, int version)
{
    mProductCode = productCode ? productCode : "";
    mWebId = webId ? webId : "";
    mVersion = version;
}

void CPyxleSession::setWrapperType(const char* hostInterface)
{
    mWrapperType = hostInterface ? hostInterface : "";
}

}   // namespace Pyxle
