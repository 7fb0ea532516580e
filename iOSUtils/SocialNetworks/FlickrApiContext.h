// What every call to the photo service carries: the key, the shared secret, the authorisation
// token once there is one, and the hosts the calls go to.
#pragma once

#include <map>
#include <string>

#include "iOSUtils/SocialNetworks/FlickrApiSettings.h"
#include "platform/PropertyList.h"

// A call's named text arguments, sorted by name (byte order), as the signature takes them.
using FlickrApiArguments = std::map<std::string, std::string>;

// The call signature: the hexadecimal MD5 of the shared secret followed by every argument's name
// and value, in name order.
std::string flickrApiSignature(const std::string& sharedSecret, const FlickrApiArguments& arguments);

class FlickrApiContext {
 public:
  explicit FlickrApiContext(FlickrApiSettings settings);

  const std::string& apiKey() const { return m_settings.apiKey; }
  const std::string& sharedSecret() const { return m_settings.sharedSecret; }
  const std::string& authToken() const { return m_authToken; }
  void setAuthToken(std::string token) { m_authToken = std::move(token); }
  // Whether both the key and the shared secret are set: without them nothing may be sent.
  bool hasKeys() const { return !apiKey().empty() && !sharedSecret().empty(); }

  // The arguments with the key, the token (when there is one) and their signature added.
  FlickrApiArguments signedArguments(FlickrApiArguments arguments) const;
  // The sign-in page for the frob that a frob call answered ("frob" → "_text") and the permission
  // asked for; empty when the answer holds no frob.
  std::string loginURL(const platform::PropertyList& frobResponse, const std::string& permission) const;
  // A method call by GET, signed.
  std::string methodURL(const std::string& method, FlickrApiArguments arguments) const;
  std::string uploadURL() const;

 private:
  FlickrApiSettings m_settings;
  std::string m_authToken;
};
