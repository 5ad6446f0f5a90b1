#include "hostrole.h"

#include "eventyield.h"
#include "tcpendpoint.h"

namespace kamiro {

HostRole::HostRole(Dialogs& dialogs, const EndpointMaker& makeEndpoint)
    : window_(dialogs),
      session_(std::make_unique<HostSession>(window_, makeEndpoint, EventYield())) {
    window_.attach(*session_);
}

HostRole::~HostRole() = default;

EndpointMaker HostRole::tcpEndpoints() {
    return [](int index, EndpointEvents& events) -> std::unique_ptr<Endpoint> {
        return std::make_unique<TcpEndpoint>(index, events, hostHandles);
    };
}

}  // namespace kamiro
