function RunScript()
	WalkToPoint("reza", {x = "4800", y = "6260", speed = "80", straight = "0", animation = "", skin = "", delay = "0"})
	Wait("reza", {delay = "4"})
	WalkToPoint("reza", {x = "4700", y = "6200", speed = "80", straight = "0", animation = "", skin = "", delay = "0"})
	Wait("reza", {delay = "4"})
	AddLastAction()
end
