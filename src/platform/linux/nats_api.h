#pragma once
// The engine's client library, loaded at run time the first time a station link starts: a
// program without a [station] section never loads it (nor the TLS and protocol libraries it
// pulls in). Once loaded it stays loaded, as its own threads may outlive a link.
#include <nats/nats.h>

#include <string>

namespace kelp::platform::linux_platform {

// Every library call the station link makes, by the library's own names.
// clang-format off
#define KELP_NATS_CALLS(X) \
    X(natsOptions_Create) \
    X(natsOptions_Destroy) \
    X(natsOptions_SetServers) \
    X(natsOptions_SetToken) \
    X(natsOptions_SetMaxReconnect) \
    X(natsOptions_SetCustomReconnectDelay) \
    X(natsOptions_SetTimeout) \
    X(natsOptions_SetPingInterval) \
    X(natsOptions_SetMaxPingsOut) \
    X(natsOptions_SetName) \
    X(natsConnection_Connect) \
    X(natsConnection_Destroy) \
    X(natsConnection_Close) \
    X(natsConnection_Status) \
    X(natsConnection_PublishString) \
    X(natsConnection_SubscribeSync) \
    X(natsConnection_GetServers) \
    X(natsConnection_GetLastError) \
    X(natsSubscription_NextMsg) \
    X(natsSubscription_Destroy) \
    X(natsMsg_GetData) \
    X(natsMsg_GetDataLength) \
    X(natsMsg_Destroy) \
    X(natsMsgHeader_Get) \
    X(natsMsg_GetMetaData) \
    X(jsMsgMetaData_Destroy) \
    X(natsConnection_JetStream) \
    X(jsCtx_Destroy) \
    X(jsOptions_Init) \
    X(jsPubOptions_Init) \
    X(jsSubOptions_Init) \
    X(jsStreamConfig_Init) \
    X(js_AddStream) \
    X(js_GetStreamInfo) \
    X(jsStreamInfo_Destroy) \
    X(js_StreamNames) \
    X(jsStreamNamesList_Destroy) \
    X(js_Publish) \
    X(jsPubAck_Destroy) \
    X(js_SubscribeSync) \
    X(js_GetMsg) \
    X(kvConfig_Init) \
    X(js_CreateKeyValue) \
    X(js_KeyValue) \
    X(kvStore_Destroy) \
    X(kvStore_Create) \
    X(kvStore_Get) \
    X(kvEntry_ValueString) \
    X(kvEntry_Destroy) \
    X(natsStatus_GetText)
// clang-format on

struct NatsApi {
#define KELP_NATS_MEMBER(name) decltype(&::name) name = nullptr;
    KELP_NATS_CALLS(KELP_NATS_MEMBER)
#undef KELP_NATS_MEMBER
};

// The library's calls, loaded once; null when the library or one of its calls is missing
// (`error` then says which, in the program's words).
const NatsApi* LoadNats(std::string& error);

}  // namespace kelp::platform::linux_platform
