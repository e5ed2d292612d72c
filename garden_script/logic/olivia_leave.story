function RunScript()
	WalkToPoint("olivia", {x = "5300", y = "6300", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	RemoveBird("olivia")
	AddLastAction()
end
