/*
 * Instantiates SSHAccountMetaInfo's serialization for HostXmlIArchive, reading url_, regex_ and
 * infomap_ as named elements in that order.
 */
#include "SSHAccountMetaInfo.h"

#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>

#include "HostXmlIArchive.h"

template <class Archive>
void SSHAccountMetaInfo::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & BOOST_SERIALIZATION_NVP(url_);
    ar & BOOST_SERIALIZATION_NVP(regex_);
    ar & BOOST_SERIALIZATION_NVP(infomap_);
}

// Only this archive gets this instantiation here.
template void SSHAccountMetaInfo::serialize<HostXmlIArchive>(HostXmlIArchive&, const unsigned int);
