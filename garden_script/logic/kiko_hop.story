function RunScript()
	WalkToPoint("kiko", {x = "5150", y = "6330", speed = "120", straight = "0", animation = "", skin = "", delay = "0"})
	Wait("kiko", {delay = "4"})
	WalkToPoint("kiko", {x = "5100", y = "6300", speed = "120", straight = "0", animation = "", skin = "", delay = "0"})
	Wait("kiko", {delay = "4"})
	AddLastAction()
end
