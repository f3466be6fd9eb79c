// The identity exchange that opens every conversation with a controller: the query, and the
// opening of the reply that a controller of the K4 series answers with.
#ifndef LINK_IDENTITY_CHECK_H
#define LINK_IDENTITY_CHECK_H

namespace identity_check {

inline constexpr const char* kIdentityQuery = "*IDN?";
inline constexpr const char* kSeriesPrefix = "VELTRA,K4";

}  // namespace identity_check

#endif
