// The load-only record: read back from an archive, alone and as a list, with its map.
#include <sstream>
#include <utility>
#include <vector>

#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include "HostXmlIArchive.h"
#include "SSHAccountMetaInfo.h"

namespace {

const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<!DOCTYPE boost_serialization>\n"
    "<boost_serialization signature=\"serialization::archive\" version=\"9\">\n";

const char kMembers[] =
    "<url_>https://example.org/a?b&amp;c</url_>\n"
    "<regex_>^(a|b)*$</regex_>\n"
    "<infomap_ class_id=\"%MAP%\" tracking_level=\"0\" version=\"0\">\n"
    "<count>2</count><item_version>0</item_version>\n"
    "<item class_id=\"%PAIR%\" tracking_level=\"0\" version=\"0\"><first>zeta</first><second>-7</second></item>\n"
    "<item><first>alpha</first><second>2147483647</second></item>\n"
    "</infomap_>\n";

std::string Members(const char* map_id, const char* pair_id)
{
    std::string s = kMembers;
    s.replace(s.find("%MAP%"), 5, map_id);
    s.replace(s.find("%PAIR%"), 6, pair_id);
    return s;
}

void ExpectLoaded(const SSHAccountMetaInfo& meta)
{
    EXPECT_EQ(meta.url_, "https://example.org/a?b&c");
    EXPECT_EQ(meta.regex_, "^(a|b)*$");
    const std::map<std::string, int> expected = {{"alpha", 2147483647}, {"zeta", -7}};
    EXPECT_EQ(meta.infomap_, expected);
}

TEST(SSHAccountMetaInfo, DefaultIsEmpty)
{
    const SSHAccountMetaInfo meta;
    EXPECT_TRUE(meta.url_.empty());
    EXPECT_TRUE(meta.regex_.empty());
    EXPECT_TRUE(meta.infomap_.empty());
}

TEST(SSHAccountMetaInfo, LoadsOneRecord)
{
    std::istringstream is(std::string(kHeader) + "<meta class_id=\"0\" tracking_level=\"0\" version=\"0\">\n" +
                          Members("1", "2") + "</meta>\n</boost_serialization>\n");
    SSHAccountMetaInfo meta;
    meta.infomap_["stale"] = 1;
    {
        HostXmlIArchive ar(is);
        ar >> boost::serialization::make_nvp("meta", meta);
    }
    ExpectLoaded(meta);
}

TEST(SSHAccountMetaInfo, LoadsNumbersAfterBlanks)
{
    std::string members = Members("1", "2");
    for (auto [from, to] : {std::pair<std::string, std::string>{"<count>2", "<count> 2"},
                            {"<item_version>0", "<item_version>\t0"},
                            {"<second>-7", "<second>\n\t-7"},
                            {"<second>2147483647", "<second>  2147483647"}})
        members.replace(members.find(from), from.size(), to);
    std::istringstream is(std::string(kHeader) + "<meta class_id=\"0\" tracking_level=\"0\" version=\"0\">\n" +
                          members + "</meta>\n</boost_serialization>\n");
    SSHAccountMetaInfo meta;
    {
        HostXmlIArchive ar(is);
        ar >> boost::serialization::make_nvp("meta", meta);
    }
    ExpectLoaded(meta);
}

TEST(SSHAccountMetaInfo, LoadsAList)
{
    std::istringstream is(std::string(kHeader) + "<metas class_id=\"0\" tracking_level=\"0\" version=\"0\">\n" +
                          "<count>2</count><item_version>0</item_version>\n" +
                          "<item class_id=\"1\" tracking_level=\"0\" version=\"0\">\n" + Members("2", "3") +
                          "</item>\n<item>\n" + Members("2", "3") + "</item>\n</metas>\n</boost_serialization>\n");
    std::vector<SSHAccountMetaInfo> metas;
    {
        HostXmlIArchive ar(is);
        ar >> boost::serialization::make_nvp("metas", metas);
    }
    ASSERT_EQ(metas.size(), 2u);
    ExpectLoaded(metas[0]);
    ExpectLoaded(metas[1]);
}

} // namespace
