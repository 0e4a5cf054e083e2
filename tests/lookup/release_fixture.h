/*
 * Builds the body of a MusicBrainz disc-id reply around a caller-given disc id. The id appears
 * twice: as the reply's top-level id and in the `discs` list of the second medium only. The first
 * medium's `discs` list is empty. A lookup that matches the asked disc id to a medium therefore
 * lands on medium 2, the three-track "Live" CD. The reply also carries multi-artist credits, a
 * label, a barcode, ISRCs, texts longer than thirty characters and texts in several scripts.
 */
#pragma once
// A release as MusicBrainz answers a disc id asked with
// inc=artist-credits+labels+recordings+release-groups+isrcs+genres: two CDs, a label with its
// catalogue number, a barcode, ISRCs, a release group with its first date and types, texts in
// several scripts; the second medium holds the disc id given.
#include <QByteArray>
#include <string>

// The returned bytes are new on each call. Tests build them from the disc id they computed, so the
// matched medium follows that id.
inline QByteArray TwoMediaRelease(const std::string& discId) {
    // The id is spliced into the JSON verbatim, with no escaping. It must therefore hold no quote
    // or backslash, or the reply stops being valid JSON.
    const QByteArray id = QByteArray::fromStdString(discId);
    // The body is raw-string pieces joined around the id. On medium 2, track 1 carries its own
    // two-artist credit and two ISRCs. Track 2's title exceeds thirty characters and differs from
    // its recording's title ("A Title"). The loose whitespace inside track 1's recording object is
    // part of the reply, so any parser reading it must accept arbitrary JSON spacing.
    return R"json({"id":")json" + id +
           R"json(","sectors":770,"offset-count":3,"offsets":[190,420,650],
"releases":[{
 "id":"3a8b6c0e-58f4-4a6c-9e86-6f0d3b1c2a11","title":"Пісні та Songs: 歌の本","status":"Official",
 "quality":"normal","disambiguation":"","packaging":"Jewel Case",
 "text-representation":{"language":"mul","script":"Zyyy"},
 "date":"2003-04-22","country":"XE","barcode":"5099749534728","asin":null,
 "release-events":[{"date":"2003-04-22","area":{"id":"89a675c2-3e37-3518-b83c-418bad59a85a","name":"Europe"}}],
 "artist-credit":[{"name":"Океан Ельзи","joinphrase":" & ","artist":{"id":"1c1a0a45-2a5c-4e6c-9b8c-0d1c8d9a7e01","name":"Океан Ельзи","sort-name":"Okean Elzy"}},
                  {"name":"The Long-Named Orchestra of the Northern Lights and Its Many Friends","joinphrase":"","artist":{"id":"2d2b1b56-3b6d-4f7d-8c9d-1e2d9e0b8f02","name":"The Long-Named Orchestra of the Northern Lights and Its Many Friends"}}],
 "label-info":[{"catalog-number":"CDLAB 42","label":{"id":"4e4d3d78-5d8f-4b9f-8eaf-3f4fbf2d0b04","name":"Лейбл Records"}}],
 "release-group":{"id":"5f5e4e89-6e9a-4c0a-9fba-4a5acb3e1c05","title":"Пісні та Songs","primary-type":"Album",
   "secondary-types":["Live"],"first-release-date":"1999-11-02","disambiguation":""},
 "genres":[{"name":"rock","count":4}],
 "media":[
  {"position":1,"format":"CD","title":"","track-count":2,"discs":[],"tracks":[
    {"id":"6a6f5f9a-7fab-4d1b-8acb-5b6bdc4f2d06","position":1,"number":"1","title":"Elsewhere","length":180000,
     "recording":{"id":"7b7a6aab-8abc-4e2c-9bdc-6c7ced5a3e07","title":"Elsewhere","length":180000,"isrcs":["UAXXX9900001"]}},
    {"id":"8c8b7bbc-9bcd-4f3d-8ced-7d8dfe6b4f08","position":2,"number":"2","title":"Not Here","length":200000,
     "recording":{"id":"9d9c8ccd-0cde-4a4e-9dfe-8e9e0f7c5a09","title":"Not Here","length":200000,"isrcs":[]}}]},
  {"position":2,"format":"CD","title":"Live","track-count":3,
   "discs":[{"id":")json" +
           id + R"json(","sectors":770,"offset-count":3,"offsets":[190,420,650]}],
   "tracks":[
    {"id":"a1a0f0de-1def-4b5f-8e0f-9f0f1a8d6b10","position":1,"number":"1","title":"Обійми (Embrace)","length":3066,
     "artist-credit":[{"name":"Океан Ельзи","joinphrase":" feat. ","artist":{"id":"1c1a0a45-2a5c-4e6c-9b8c-0d1c8d9a7e01","name":"Океан Ельзи"}},
                      {"name":"宇多田ヒカル","joinphrase":"","artist":{"id":"b2b1a1ef-2ef0-4c6a-9f1a-0a1a2b9e7c11","name":"宇多田ヒカル"}}],
     "recording":{
        "id" : "c3c2b2f0-3f01-4d7b-8a2b-1b2b3caf8d12",
               "title" : "Обійми",
                         "length" : 3066,
                         "isrcs" : [ "UAB120300001", "UAB120300099" ]
    }
},
    {"id":"d4d3c301-4012-4e8c-9b3c-2c3c4db09e13","position":2,"number":"2","title":"A Title Much Longer Than Thirty Characters, Kept Whole","length":3066,
     "recording":{"id":"e5e4d412-5123-4f9d-8c4d-3d4d5ec1af14","title":"A Title","length":3066,"isrcs":["UAB120300002"]}},
    {"id":"f6f5e523-6234-4a0e-9d5e-4e5e6fd2b015","position":3,"number":"3","title":"Тиша","length":1600,
     "recording":{"id":"06061634-7345-4b1f-8e6f-5f6f70e3c116","title":"Тиша","length":1600,"isrcs":["UAB120300003"]}}]
}]
}]
})json";
}
