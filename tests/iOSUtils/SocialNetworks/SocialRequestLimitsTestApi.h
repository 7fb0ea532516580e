// Test access to the sharing requests' time limits: lowered for a block, so that a test sees them act.
#pragma once

#include "iOSUtils/SocialNetworks/SocialRequestLimits.h"

// Sets the limits every back-end's request takes, for the object's life.
class SocialRequestLimitsTestApi {
 public:
  explicit SocialRequestLimitsTestApi(SocialRequestLimits limits) : m_saved(SocialRequestLimits::current()) {
    SocialRequestLimits::mutableCurrent() = limits;
  }
  ~SocialRequestLimitsTestApi() { SocialRequestLimits::mutableCurrent() = m_saved; }
  SocialRequestLimitsTestApi(const SocialRequestLimitsTestApi&) = delete;
  SocialRequestLimitsTestApi& operator=(const SocialRequestLimitsTestApi&) = delete;

 private:
  SocialRequestLimits m_saved;
};
