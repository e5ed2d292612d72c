function RunScript()
	WalkToPoint("olivia", {x = "5200", y = "6250", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	Wait("olivia", {delay = "1"})
	AddLastAction()
end
