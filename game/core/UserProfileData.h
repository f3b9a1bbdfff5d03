#pragma once
// The player's profile; its presence in the store marks that the terms were accepted.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Reflect.h"

namespace ShardgramTypeDefs::UserProfile {

struct UserProfileData {
  int64_t id = 0;
  std::string password;

  UserProfileData() = default;
  UserProfileData(int64_t id_, std::string password_) : id(id_), password(std::move(password_)) {}

  REFLECT(UserProfileData, id, password)
};

}  // namespace ShardgramTypeDefs::UserProfile
