#!/usr/bin/env bash
# Checks an event log for the rules every round keeps, visit by visit (a visit runs from the
# "scene" line of a round to the next "scene" line):
#   - at most one result panel (its jingle, its title);
#   - no "roundpass%d" stored once the round's failure has begun;
#   - no loop the round started still playing when the round is left.
#   check-rounds.sh EVENTS.jsonl
# Prints one line per broken rule and exits 1 when there is any.
set -euo pipefail
events=$1
awk '
function field(name,    m) {
    if (match($0, "\"" name "\":\"[^\"]*\"")) {
        m = substr($0, RSTART, RLENGTH)
        sub("^\"" name "\":\"", "", m)
        sub("\"$", "", m)
        return m
    }
    if (match($0, "\"" name "\":-?[0-9a-z.]+")) {
        m = substr($0, RSTART, RLENGTH)
        sub("^\"" name "\":", "", m)
        return m
    }
    return ""
}
function endVisit(at,    id) {
    if (round != "") {
        for (id in loops)
            report(at, round " was left with its loop " loops[id] " (id " id ") playing")
    }
    round = ""; failed = 0; jingles = 0; titles = 0
    delete loops
}
function report(at, what) {
    print "t=" at ": " what
    broken++
}
{
    type = field("type"); t = field("t")
    if (type == "scene") {
        endVisit(t)
        class = field("class")
        if (class ~ /^Round[0-9]+$/)
            round = class
        next
    }
    if (round == "")
        next
    if (type == "log" && field("line") == round ": the failure begins") {
        failed = 1
    } else if (type == "store" && field("key") ~ /^roundpass/ && field("value") == "true") {
        if (failed)
            report(t, round " stored " field("key") " after its failure had begun")
    } else if (type == "sound" && field("stop") == "true") {
        if (field("id") == "-1")
            delete loops
        else
            delete loops[field("id")]
    } else if (type == "sound") {
        path = field("path")
        if (field("loop") == "true")
            loops[field("id")] = path
        if (path == "wav/win.mp3" || path == "wav/failed.mp3") {
            if (++jingles == 2)
                report(t, round " played a second result jingle (" path ") in one visit")
        }
    } else if (type == "label") {
        text = field("text")
        if (text == "Level Completed!" || text == "Level Failed!") {
            if (++titles == 2)
                report(t, round " showed a second result panel (\"" text "\") in one visit")
        }
    }
}
END { exit broken > 0 ? 1 : 0 }
' "$events"
