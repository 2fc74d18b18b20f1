# Starts Orca for the listening check: with a preferences folder of the
# check's own, without echoing keys (the check hears what the program says,
# not what it typed) and optionally with Orca's debug log. Orca's own
# launcher refuses to start while any process of the same user is named
# "orca"; this one is not so named, so the check neither meets nor stops a
# screen reader that someone else runs on the machine.
#
# usage: python3 orcalauncher.py PREFERENCES_FOLDER [DEBUG_LOG]
import sys

from orca import debug

if len(sys.argv) > 2:
    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(sys.argv[2], "w")

from orca import orca

manager = orca.getSettingsManager()
manager.activate(sys.argv[1], {"enableKeyEcho": False})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
